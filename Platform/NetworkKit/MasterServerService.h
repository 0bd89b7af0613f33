#pragma once

#include <cstdint>
#include <map>
#include <string>
#include "Platform/NetworkKit/LoopbackService.h"
#include "Platform/NetworkKit/TableClient.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// A master server on 127.0.0.1 for tests and the end-to-end run: one table per game type whose
// rows hosts add, refresh and remove, and which anybody may query. Rows carry four columns of the
// service's own, the host's cells and the host's identity. A connection has one row: its updates
// refresh or move it, never add another; a row keeps the host's eight columns alone, each cell
// within the table reader's 4 KB, and at most 64 game types have rows at once. Pumped by its
// owner; no thread.
class MasterServerService : public LoopbackService
{
public:
    size_t GetRowCount(const std::string& table) const;
    // Sends a text message (202) to a connected peer.
    bool SendText(const SystemAddress& address, const std::string& text);

protected:
    void OnMessage(const Packet& packet) override;

private:
    void OnUpdateRow(const Packet& packet);
    void OnQuery(const Packet& packet);
    void OnRemoveRow(const Packet& packet);
    void ForgetRowsOf(const SystemAddress& address);
    bool FindRowOf(const SystemAddress& address, std::string& table, uint32_t& identifier) const;

    struct Row
    {
        SystemAddress owner;
        uint64_t identity = 0;
        std::vector<TableCell> cells;
    };
    uint32_t m_NextIdentifier = 1;
    std::map<std::string, std::map<uint32_t, Row> > m_Tables;
};
} // namespace NetworkKit
