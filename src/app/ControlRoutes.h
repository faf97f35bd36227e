#pragma once
// A table from each control of one kind to its reaction, filled once: the program's routing of
// clicks, rows and buttons to the part or controller that owns them.

#include <array>
#include <cstddef>

#include "app/Controls.h"

namespace qrt {

// A control without a reaction only keeps its value.
template <class Id, class Reaction, std::size_t N> struct Routes {
    std::array<Reaction, N> Table{};
    void Set(Id id, Reaction reaction) { Table[Index(id)] = reaction; }
    Reaction For(Id id) const { return Table[Index(id)]; }
};

} // namespace qrt
