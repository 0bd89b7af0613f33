#include "fuzz/seeds/HostListTableSeeds.h"

#include <cstring>
#include "fuzz/seeds/SeedWriting.h"
#include "Platform/NetworkKit/TableClient.h"

// Host-list answers (a message byte first: 0 picks 78, 4 the identifier, 5 a redirect, 6 a text),
// written with the kit's table writer.
void HostListTableSeeds()
{
    using namespace NetworkKit;
    const auto column = [](const char* name, uint8_t type) {
        TableCell cell;
        cell.column = name;
        cell.type = type;
        return cell;
    };
    Table table;
    table.name = "KestoSample";
    table.columns = { column("Row identifier", kCellNumber), column("System address", kCellText), column("Last update", kCellNumber),
        column("Version", kCellNumber), column("NAT", kCellNumber), column("Game name", kCellText), column("Connected players", kCellNumber),
        column("Player limit", kCellNumber), column("Password protected", kCellNumber), column("IP address", kCellBytes),
        column("Port", kCellNumber), column("Comment", kCellText), column("Identity", kCellText) };
    TableRow good;
    good.identifier = 1;
    good.cells = table.columns;
    for (TableCell& cell : good.cells)
        cell.present = true;
    good.cells[5].text = "Sample Game";
    good.cells[9].bytes.assign(32, 0);
    memcpy(good.cells[9].bytes.data(), "10.0.0.7", 8);
    good.cells[10].number = 4000;
    good.cells[12].text = "77";
    TableRow odd = good;
    odd.cells[9].bytes.assign(20, 0);
    TableRow unnamed = good;
    unnamed.cells[5].present = false;
    const auto answer = [&](const std::vector<TableRow>& rows) {
        Table t = table;
        t.rows = rows;
        BitStream out;
        out.WriteUInt8(0);
        WriteTable(out, t);
        return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    };
    Put("HostListTableFuzzer", "one-host", answer({ good }));
    Put("HostListTableFuzzer", "three-hosts-one-malformed", answer({ good, odd, unnamed }));
    const std::vector<uint8_t> one = answer({ good });
    Put("HostListTableFuzzer", "one-host-cut", Cut(one, one.size() * 2 / 3));
    Put("HostListTableFuzzer", "identifier", { 4, 0, 0, 0, 17 });
    Put("HostListTableFuzzer", "text", { 6, 0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o' });
    Put("HostListTableFuzzer", "text-negative", { 6, 0xFF, 0xFF, 0xFF, 0xFF });
    Put("HostListTableFuzzer", "redirect", { 5, 0x80, 0xFF, 0xFF, 0xFE, 0x0F, 0xA0, 0x80, 0xFF, 0xFF, 0xFE, 0x0F, 0xA1 });
}
