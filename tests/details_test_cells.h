#pragma once
// Two results as the details table receives them, row and text, for the table's tests
// without a window and the details window's: a Hargreaves column (temperatures and
// radiation only) and a Penman Monteith one that fills the weather rows too.
#include <string>
#include <utility>
#include <vector>

namespace vapomir::test {

using cells = std::vector<std::pair<int, std::string>>;

inline const cells hargreaves_cells = {{0, "Hargreaves"}, {1, "51.5"}, {2, "120"}, {3, "15 Mar"},
                                       {4, "12.0"}, {5, "3.0"}, {11, "19.52"}, {25, "1.7"}};
inline const cells monteith_cells = {{0, "Penman Monteith"}, {1, "-10.0"}, {2, "5"}, {3, "01 Jan"},
                                     {4, "30.0"}, {5, "20.0"}, {11, "40.13"}, {25, "5.2"},
                                     {6, "64"}, {7, "8.1"}, {8, "20.31"}, {9, "150"}, {15, "0.00"}};

} // namespace vapomir::test
