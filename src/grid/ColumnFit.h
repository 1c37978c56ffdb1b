#pragma once

#include <vector>

// What one column of a grid on the screen asks for, in pixels. `needed` is the least it can show
// its text in (its caption wrapped at every break, its longest word, a number whole); `natural`
// shows every caption and cell on one line; `wanted` is what it was designed with or has grown
// to, at least natural.
struct ColumnRoom {
    int needed = 0;
    int natural = 0;
    int wanted = 0;
};

// The widths of columns sharing `room` pixels: what they want while it fits, else one line each
// with what is left over shared in proportion, else wrapped as far as needed, each column giving
// up in proportion to what it can spare. When not even what is needed fits, every column gets
// what it needs and the grid scrolls sideways: a number or a word is never cut.
std::vector<int> fitColumns(std::vector<ColumnRoom> columns, int room);
