// A folder without sources yet still needs one translation unit for its object library.
namespace roach::internal {
[[maybe_unused]] static const int EmptyFolder = 0;
}
