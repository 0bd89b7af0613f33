#include "Platform/NetworkKit/MasterServerService.h"

#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
namespace
{
    const uint8_t kIDHostRowIdentifier = 200;
    const uint8_t kIDMasterServerText = 202;
    const uint32_t kMaxCellsInUpdate = 32;
    // Game types at once: every table holds a row of a connection of its own.
    const size_t kMaxTables = 64;

    // The service's own columns come first; the host's identity closes the row.
    const char* const kOwnColumns[] = { "Row identifier", "System address", "Last update", "Version" };
    const char* const kIdentityColumn = "Identity";

    TableCell Column(const char* name, uint8_t type)
    {
        TableCell cell;
        cell.column = name;
        cell.type = type;
        return cell;
    }

    // The host's columns in row order.
    const std::vector<TableCell>& HostColumns()
    {
        static const std::vector<TableCell> columns = { Column("NAT", kCellNumber), Column("Game name", kCellText),
            Column("Connected players", kCellNumber), Column("Player limit", kCellNumber), Column("Password protected", kCellNumber),
            Column("IP address", kCellBytes), Column("Port", kCellNumber), Column("Comment", kCellText) };
        return columns;
    }
}

size_t MasterServerService::GetRowCount(const std::string& table) const
{
    const auto found = m_Tables.find(table);
    return found != m_Tables.end() ? found->second.size() : 0;
}

bool MasterServerService::SendText(const SystemAddress& address, const std::string& text)
{
    BitStream message;
    message.WriteUInt8(kIDMasterServerText);
    message.WriteInt32(int32_t(text.size()));
    message.WriteBytes(text.data(), text.size());
    return GetPeer().Send(message, kHighPriority, kReliableOrdered, 0, address, false);
}

void MasterServerService::OnMessage(const Packet& packet)
{
    switch (packet.data()[0])
    {
    case kIDTableUpdateRow: OnUpdateRow(packet); break;
    case kIDTableQuery: OnQuery(packet); break;
    case kIDTableRemoveRow: OnRemoveRow(packet); break;
    // Only the kit's own notice ends a host's rows; a peer that sends these numbers keeps them.
    // So does a host that connected again from the same address before its old connection
    // timed out: the rows are the new connection's.
    case kIDDisconnectionNotification:
    case kIDConnectionLost:
        if (packet.raisedByKit && !GetPeer().IsConnected(packet.systemAddress))
            ForgetRowsOf(packet.systemAddress);
        break;
    default: break;
    }
}

void MasterServerService::OnUpdateRow(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8 + 24);
    std::string table, password;
    uint8_t mode = 0;
    bool hasIdentifier = false;
    uint32_t identifier = 0, count = 0;
    if (!in.ReadString(table) || !in.ReadString(password) || !in.ReadUInt8(mode) || !in.ReadBit(hasIdentifier) || !in.ReadUInt32(identifier)
        || !in.ReadUInt32(count) || count > kMaxCellsInUpdate)
        return;
    std::vector<TableCell> cells(count);
    for (TableCell& cell : cells)
        if (!ReadCell(in, cell))
            return;
    // A row keeps the host's columns alone, each once.
    std::vector<TableCell> kept;
    for (const TableCell& column : HostColumns())
        for (const TableCell& cell : cells)
            if (cell.column == column.column && cell.type == column.type)
            {
                kept.push_back(cell);
                break;
            }
    // Another connection's row is never touched.
    const auto rows = hasIdentifier ? m_Tables.find(table) : m_Tables.end();
    if (rows != m_Tables.end())
    {
        const auto found = rows->second.find(identifier);
        if (found != rows->second.end() && found->second.owner != packet.systemAddress)
            return;
    }
    // One row a connection: an update before its identifier came (or for another game type)
    // replaces the row it has.
    std::string ownTable;
    uint32_t own = 0;
    const bool owns = FindRowOf(packet.systemAddress, ownTable, own);
    if (!owns && m_Tables.count(table) == 0 && m_Tables.size() >= kMaxTables)
        return;
    Row row;
    if (owns)
    {
        if (ownTable != table && m_Tables.count(table) == 0 && m_Tables.size() >= kMaxTables)
            return;
        auto from = m_Tables.find(ownTable);
        row = from->second[own];
        from->second.erase(own);
        if (from->second.empty())
            m_Tables.erase(from);
    }
    row.owner = packet.systemAddress;
    row.identity = packet.identity;
    row.cells = kept;
    const uint32_t rowIdentifier = owns ? own : m_NextIdentifier++;
    m_Tables[table][rowIdentifier] = row;
    if (owns)
        return;
    BitStream reply;
    reply.WriteUInt8(kIDHostRowIdentifier);
    reply.WriteInt32(int32_t(rowIdentifier));
    GetPeer().Send(reply, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
}

bool MasterServerService::FindRowOf(const SystemAddress& address, std::string& table, uint32_t& identifier) const
{
    for (const auto& entry : m_Tables)
        for (const auto& row : entry.second)
            if (row.second.owner == address)
            {
                table = entry.first;
                identifier = row.first;
                return true;
            }
    return false;
}

void MasterServerService::OnQuery(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8 + 24);
    std::string name, password;
    if (!in.ReadString(name) || !in.ReadString(password))
        return;
    const auto found = m_Tables.find(name);
    BitStream reply;
    if (found == m_Tables.end())
    {
        reply.WriteUInt8(kIDTableUnknown);
        GetPeer().Send(reply, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
        return;
    }
    Table table;
    table.name = name;
    for (const char* column : kOwnColumns)
        table.columns.push_back(Column(column, column == kOwnColumns[1] ? kCellText : kCellNumber));
    for (const TableCell& column : HostColumns())
        table.columns.push_back(column);
    table.columns.push_back(Column(kIdentityColumn, kCellText));
    for (const auto& entry : found->second)
    {
        TableRow row;
        row.identifier = entry.first;
        row.cells = table.columns;
        row.cells[0].present = true;
        row.cells[0].number = entry.first;
        row.cells[1].present = true;
        row.cells[1].text = entry.second.owner.ToString();
        for (size_t i = 0; i < HostColumns().size(); ++i)
            for (const TableCell& cell : entry.second.cells)
                if (cell.column == HostColumns()[i].column && cell.type == HostColumns()[i].type)
                    row.cells[4 + i] = cell;
        row.cells.back().present = true;
        row.cells.back().text = std::to_string(entry.second.identity);
        table.rows.push_back(row);
    }
    reply.WriteUInt8(kIDTableQueryReply);
    WriteTable(reply, table);
    GetPeer().Send(reply, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
}

void MasterServerService::OnRemoveRow(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    std::string table, password;
    uint32_t identifier = 0;
    if (!in.ReadString(table) || !in.ReadString(password) || !in.ReadUInt32(identifier))
        return;
    auto found = m_Tables.find(table);
    if (found == m_Tables.end())
        return;
    const auto row = found->second.find(identifier);
    if (row != found->second.end() && row->second.owner == packet.systemAddress)
        found->second.erase(row);
    if (found->second.empty())
        m_Tables.erase(found);
}

void MasterServerService::ForgetRowsOf(const SystemAddress& address)
{
    for (auto table = m_Tables.begin(); table != m_Tables.end();)
    {
        for (auto it = table->second.begin(); it != table->second.end();)
            it = it->second.owner == address ? table->second.erase(it) : std::next(it);
        table = table->second.empty() ? m_Tables.erase(table) : std::next(table);
    }
}
} // namespace NetworkKit
