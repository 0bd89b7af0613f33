/*
 * Writes and reads database-like tables as bit streams, and builds the messages that query a
 * table, update a row or remove one. Tables are made of rows and typed cells, and each read
 * function takes the fields in the order its write function puts them. The readers check counts
 * and lengths against limits or the unread bits before they allocate. The client's requests share
 * one reliable ordered send and return its result.
 */
#include "Platform/NetworkKit/TableClient.h"

#include <cstring>
#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
namespace
{
    void WriteDouble(BitStream& out, double value)
    {
        // The double travels as its 64-bit pattern; memcpy copies that without breaking the
        // aliasing rules, and ReadDouble reverses it.
        uint64_t bits = 0;
        memcpy(&bits, &value, sizeof(bits));
        out.WriteUInt64(bits);
    }

    bool ReadDouble(BitStream& in, double& value)
    {
        uint64_t bits = 0;
        if (!in.ReadUInt64(bits))
            return false;
        memcpy(&value, &bits, sizeof(value));
        return true;
    }

    bool Send(Peer* peer, const BitStream& message, const SystemAddress& address)
    {
        return peer != nullptr && peer->Send(message, kHighPriority, kReliableOrdered, 0, address, false);
    }
}

void WriteCell(BitStream& out, const TableCell& cell)
{
    out.WriteString(cell.column);
    out.WriteUInt8(cell.type);
    out.WriteBit(cell.present);
    // An absent cell ends after its presence bit, and ReadCell stops at the same place.
    if (!cell.present)
        return;
    if (cell.type == kCellNumber)
        WriteDouble(out, cell.number);
    else if (cell.type == kCellText)
        out.WriteString(cell.text);
    else
    {
        out.WriteUInt32(uint32_t(cell.bytes.size()));
        out.WriteBytes(cell.bytes.data(), cell.bytes.size());
    }
}

bool ReadCell(BitStream& in, TableCell& cell)
{
    // An unknown type is refused here, so whatever is neither number nor text below must be bytes.
    if (!in.ReadString(cell.column) || !in.ReadUInt8(cell.type) || cell.type > kCellBytes || !in.ReadBit(cell.present))
        return false;
    if (!cell.present)
        return true;
    if (cell.type == kCellNumber)
        return ReadDouble(in, cell.number);
    if (cell.type == kCellText)
        return in.ReadString(cell.text);
    uint32_t length = 0;
    // The length is held to the limit and to the data left before the resize, so a short message
    // cannot claim a large buffer.
    if (!in.ReadUInt32(length) || length > kMaxCellBytes || size_t(length) * 8 > in.GetNumberOfUnreadBits())
        return false;
    cell.bytes.resize(length);
    return in.ReadBytes(cell.bytes.data(), length);
}

void WriteTable(BitStream& out, const Table& table)
{
    out.WriteString(table.name);
    out.WriteUInt32(uint32_t(table.columns.size()));
    for (const TableCell& column : table.columns)
    {
        out.WriteString(column.column);
        out.WriteUInt8(column.type);
    }
    out.WriteUInt32(uint32_t(table.rows.size()));
    for (const TableRow& row : table.rows)
    {
        out.WriteUInt32(row.identifier);
        // The column list decides how many cells a row writes: missing ones go out as default
        // cells, extra ones are left out. Name and type come from the column, because ReadTable
        // refuses a cell whose type differs from its column's.
        for (size_t i = 0; i < table.columns.size(); ++i)
        {
            TableCell cell = i < row.cells.size() ? row.cells[i] : TableCell();
            cell.column = table.columns[i].column;
            cell.type = table.columns[i].type;
            WriteCell(out, cell);
        }
    }
}

bool ReadTable(BitStream& in, Table& table)
{
    // Starts from an empty table so nothing of an earlier one remains. After a failure the table
    // may be partly filled, so use it only when the result is true.
    table = Table();
    uint32_t columns = 0, rows = 0;
    if (!in.ReadString(table.name) || !in.ReadUInt32(columns) || columns > kMaxTableColumns)
        return false;
    table.columns.resize(columns);
    for (TableCell& column : table.columns)
        if (!in.ReadString(column.column) || !in.ReadUInt8(column.type) || column.type > kCellBytes)
            return false;
    // A row takes at least its identifier and a presence bit per cell, with the cell's name
    // length and type before it.
    const size_t leastRowBits = 32 + size_t(columns) * (16 + 8 + 1);
    // Bounds the row count by the data left. With 2 columns a row takes at least 32 + 2 * 25 = 82
    // bits, so 820 unread bits allow at most 10 rows. The divisor is at least 32, even with no
    // columns.
    if (!in.ReadUInt32(rows) || size_t(rows) > in.GetNumberOfUnreadBits() / leastRowBits)
        return false;
    table.rows.resize(rows);
    for (TableRow& row : table.rows)
    {
        if (!in.ReadUInt32(row.identifier))
            return false;
        row.cells.resize(columns);
        for (uint32_t i = 0; i < columns; ++i)
            if (!ReadCell(in, row.cells[i]) || row.cells[i].type != table.columns[i].type)
                return false;
    }
    return true;
}

bool TableClient::QueryTable(const uint8_t prefix[3], const std::string& table, const std::string& password, const SystemAddress& address)
{
    BitStream message;
    message.WriteUInt8(kIDTableQuery);
    // The prefix is exactly three raw bytes with no length before it, so the caller must supply
    // all three.
    message.WriteBytes(prefix, 3);
    message.WriteString(table);
    message.WriteString(password);
    // No column subset, no filter, no row identifiers.
    message.WriteUInt32(0);
    message.WriteUInt32(0);
    message.WriteUInt32(0);
    return Send(m_Peer, message, address);
}

bool TableClient::UpdateRow(const uint8_t prefix[3], const std::string& table, const std::string& password, uint8_t mode, bool hasIdentifier,
    uint32_t identifier, const std::vector<TableCell>& cells, const SystemAddress& address)
{
    BitStream message;
    message.WriteUInt8(kIDTableUpdateRow);
    message.WriteBytes(prefix, 3);
    message.WriteString(table);
    message.WriteString(password);
    message.WriteUInt8(mode);
    message.WriteBit(hasIdentifier);
    // Written even when hasIdentifier is false, so the fields after it keep their place.
    message.WriteUInt32(identifier);
    // The count goes ahead of the cells because nothing else marks where they end.
    message.WriteUInt32(uint32_t(cells.size()));
    for (const TableCell& cell : cells)
        WriteCell(message, cell);
    return Send(m_Peer, message, address);
}

bool TableClient::RemoveRow(const std::string& table, const std::string& password, uint32_t identifier, const SystemAddress& address)
{
    BitStream message;
    // Unlike the query and the update, this message has no prefix: the table name directly follows
    // the number.
    message.WriteUInt8(kIDTableRemoveRow);
    message.WriteString(table);
    message.WriteString(password);
    message.WriteUInt32(identifier);
    return Send(m_Peer, message, address);
}
} // namespace NetworkKit
