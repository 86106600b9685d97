#pragma once

// The sane range of every number a content file may give a component or an object.
// Huge but finite values (a box 3.4e38 wide, a scale of 1e5, a viewport 33 screens
// high) crash the physics library, stall the renderer or run the rasteriser out of
// memory; they are refused when the file loads, naming the file, object and field.
//
// To give a new component's field a range, add one row to the table in
// ContentRanges.cpp. A field without a row gets the default row's range.

#include <span>
#include <string_view>

namespace Engine {

struct FieldRange {
    std::string_view component; ///< type name as content files write it; "" for object fields
    std::string_view field;
    double min;
    double max;
    std::string_view unit; ///< what the number measures, for the reader of the table
};

/// Every row, the default last.
std::span<const FieldRange> ContentRanges();

/// The row for a component type's field (`component` "" for an object's own fields):
/// the exact row, else the default row. Never null.
const FieldRange& FindContentRange(std::string_view component, std::string_view field);

} // namespace Engine
