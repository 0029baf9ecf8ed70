#include <gtest/gtest.h>

#include <cstdio>

#include "toolkit/ToolkitRig.h"

namespace {

using namespace toolkittest;

constexpr int kTop = 4, kBottom = 17, kLeft = 63;  // a 14-row window

struct List {
  std::vector<shared::FixedText<12>> texts;
  explicit List(int n) {
    for (int i = 1; i <= n; ++i) {
      char label[13];
      std::snprintf(label, sizeof label, "item %02d", i);
      texts.emplace_back(label);
    }
  }
  toolkit::TextList list() const { return toolkit::TextList(std::span<const shared::FixedText<12>>(texts)); }
};

struct ListKit : Kit {
  explicit ListKit(int n) : items(n) {
    plot.ensureInitialised();
    device.SET_WINDOW(kTop, kBottom, kLeft, 79);
  }
  // The item numbers the window shows, top row first.
  std::vector<int> shown(int rows = kBottom - kTop + 1) const {
    std::vector<int> numbers;
    for (int r = kTop; r < kTop + rows; ++r) numbers.push_back(std::stoi(row(r, kLeft + 5, kLeft + 6)));
    return numbers;
  }
  List items;
};

std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

TEST(ScrollList, PagingDownMovesHalfAWindowAndStopsAtTheEnd) {
  ListKit k(30);
  int32_t first = 1, last = 14;
  k.toolkit.LIST_SHOW(k.items.list(), first, last, 10, kTop, kLeft);
  EXPECT_EQ(k.shown(), range(1, 14));
  const std::pair<int, int> expected[] = {{7, 20}, {13, 26}, {17, 30}, {17, 30}};
  for (auto [f, l] : expected) {
    k.toolkit.LIST_PAGE_DOWN(30, k.items.list(), first, last, 10);
    EXPECT_EQ(first, f);
    EXPECT_EQ(last, l);
    EXPECT_EQ(k.shown(), range(f, l));
  }
}

TEST(ScrollList, PagingUpMovesHalfAWindowAndStopsAtTheStart) {
  ListKit k(30);
  int32_t first = 17, last = 30;
  const std::pair<int, int> expected[] = {{11, 24}, {5, 18}, {1, 14}, {1, 14}};
  for (auto [f, l] : expected) {
    k.toolkit.LIST_PAGE_UP(30, k.items.list(), first, last, 10);
    EXPECT_EQ(first, f);
    EXPECT_EQ(last, l);
    EXPECT_EQ(k.shown(), range(f, l));
  }
}

TEST(ScrollList, ShortListDoesNotPageAndStopsOnItsLastItem) {
  ListKit k(5);
  int32_t first = 1, last = 5, cursorRow = kTop;
  k.toolkit.LIST_SHOW(k.items.list(), first, last, 10, kTop, kLeft);
  k.toolkit.LIST_PAGE_DOWN(5, k.items.list(), first, last, 10);
  k.toolkit.LIST_PAGE_UP(5, k.items.list(), first, last, 10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 5);
  for (int i = 0; i < 8; ++i) k.toolkit.LIST_LINE_DOWN(5, k.items.list(), first, last, 10, cursorRow);
  EXPECT_EQ(cursorRow, kTop + 4);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(k.shown(5), range(1, 5));
  EXPECT_EQ(k.row(kTop + 5, kLeft, kLeft + 3), "    ");
}

TEST(ScrollList, LinesMoveTheCursorAndScrollAtTheEdges) {
  ListKit k(30);
  int32_t first = 1, last = 14, cursorRow = kTop;
  k.toolkit.LIST_SHOW(k.items.list(), first, last, 10, kTop, kLeft);
  k.toolkit.LIST_LINE_UP(30, k.items.list(), first, last, 10, cursorRow);
  EXPECT_EQ(cursorRow, kTop);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(k.shown(), range(1, 14));

  cursorRow = kBottom;
  k.toolkit.LIST_LINE_DOWN(30, k.items.list(), first, last, 10, cursorRow);
  EXPECT_EQ(cursorRow, kBottom);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 15);
  EXPECT_EQ(k.shown(), range(2, 15));
  EXPECT_EQ(k.row(kBottom, 62, 62), " ");  // only the window's columns move

  cursorRow = kTop;
  k.toolkit.LIST_LINE_UP(30, k.items.list(), first, last, 10, cursorRow);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 14);
  EXPECT_EQ(k.shown(), range(1, 14));
  k.toolkit.LIST_LINE_DOWN(30, k.items.list(), first, last, 10, cursorRow);
  EXPECT_EQ(cursorRow, kTop + 1);
}

TEST(ScrollList, ItemsOutsideTheListAreLeftOut) {
  ListKit k(3);
  k.toolkit.LIST_SHOW(k.items.list(), 2, 5, 40, kTop, kLeft);
  EXPECT_EQ(k.row(kTop, kLeft, kLeft + 11), "item 02     ");
  EXPECT_EQ(k.row(kTop + 1, kLeft, kLeft + 6), "item 03");
  EXPECT_EQ(k.row(kTop + 2, kLeft, kLeft + 6), "       ");
}

}  // namespace
