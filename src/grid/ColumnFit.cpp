#include "grid/ColumnFit.h"

#include <algorithm>

namespace {

long long sum(const std::vector<ColumnRoom>& columns, int ColumnRoom::*level) {
    long long total = 0;
    for (const ColumnRoom& c : columns)
        total += c.*level;
    return total;
}

} // namespace

std::vector<int> fitColumns(std::vector<ColumnRoom> columns, int room) {
    for (ColumnRoom& c : columns) {
        c.natural = std::max(c.natural, c.needed);
        c.wanted = std::max(c.wanted, c.natural);
    }
    // From the widest level down, the first whose total fits decides: each column gets its width
    // at the level below plus a share of the spare room in proportion to its step up.
    int ColumnRoom::*upper = &ColumnRoom::wanted;
    int ColumnRoom::*lower = &ColumnRoom::wanted;
    for (int ColumnRoom::*level :
         {&ColumnRoom::wanted, &ColumnRoom::natural, &ColumnRoom::needed}) {
        upper = lower;
        lower = level;
        if (sum(columns, level) <= room)
            break;
    }
    const long long spare = std::max(0LL, room - sum(columns, lower));
    const long long steps = sum(columns, upper) - sum(columns, lower);
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (const ColumnRoom& c : columns) {
        const long long step = c.*upper - c.*lower;
        widths.push_back(c.*lower + int(steps > 0 ? std::min(step, step * spare / steps) : 0));
    }
    return widths;
}
