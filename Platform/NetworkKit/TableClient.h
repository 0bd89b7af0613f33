#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
class Peer;

// Message numbers of the table service: requests, and the answers the client reads.
enum TableMessage : uint8_t
{
    kIDTableQueryReply = 78,
    kIDTableUnknown = 79,
    kIDTableIncorrectPassword = 80,
    kIDTableQuery = 100,
    kIDTableUpdateRow = 101,
    kIDTableRemoveRow = 102,
};

enum TableCellType : uint8_t { kCellNumber = 0, kCellText = 1, kCellBytes = 2 };

// One named value of a row; an absent cell has no value.
struct TableCell
{
    std::string column;
    uint8_t type = kCellNumber;
    bool present = false;
    double number = 0;
    std::string text;
    std::vector<uint8_t> bytes;

    bool operator==(const TableCell& o) const
    {
        return column == o.column && type == o.type && present == o.present && number == o.number && text == o.text && bytes == o.bytes;
    }
};

struct TableRow
{
    uint32_t identifier = 0;
    std::vector<TableCell> cells; // one per column, in column order
};

struct Table
{
    std::string name;
    std::vector<TableCell> columns; // names and types only
    std::vector<TableRow> rows;
};

// Limits a reader holds a peer's table to.
const uint32_t kMaxTableColumns = 64;
const uint32_t kMaxCellBytes = 4096;

void WriteCell(BitStream& out, const TableCell& cell);
bool ReadCell(BitStream& in, TableCell& cell);
void WriteTable(BitStream& out, const Table& table);
// Every count and length is checked against the bits present; false on any fault.
bool ReadTable(BitStream& in, Table& table);

// The client of a table service over a peer: queries, row updates and removals, each sent with
// high priority, reliable and ordered.
class TableClient
{
public:
    void Attach(Peer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }

    bool QueryTable(const uint8_t prefix[3], const std::string& table, const std::string& password, const SystemAddress& address);
    // Mode 1 updates the row when it exists and adds it otherwise; without identifier a new row.
    bool UpdateRow(const uint8_t prefix[3], const std::string& table, const std::string& password, uint8_t mode, bool hasIdentifier,
        uint32_t identifier, const std::vector<TableCell>& cells, const SystemAddress& address);
    bool RemoveRow(const std::string& table, const std::string& password, uint32_t identifier, const SystemAddress& address);

private:
    Peer* m_Peer = nullptr;
};
} // namespace NetworkKit
