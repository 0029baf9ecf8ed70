#include "fileselect/FileSelect.h"

#include <algorithm>
#include <cstdio>

#include "device/Library.h"
#include "fileselect/Paths.h"
#include "fileselect/SelectorTexts.h"
#include "graphics/Interface.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Blanks.h"
#include "toolkit/Toolkit.h"

namespace fileselect {

namespace {

constexpr int32_t kHeaderRow = 3;
constexpr int32_t kListTopRow = 4;
constexpr int32_t kListBottomRow = 17;
constexpr int32_t kWindowRows = kListBottomRow - kListTopRow + 1;
constexpr int32_t kCountColumn = 76;
constexpr int32_t kFieldRow = 20;
constexpr int32_t kFieldColumn = 14;
constexpr int32_t kFieldClose = 54;
constexpr int32_t kShownWidth = 17;
constexpr int32_t kFileNameClass = 3;
// The directory, "*" and the extension: never cut, so that a deep directory is still the one searched.
constexpr std::size_t kScanPatternLength = kDirLength + 1 + kExtLength;

// The length without trailing blanks and NULs, as an index.
std::size_t trimmedLength(shared::Text text) {
  return static_cast<std::size_t>(device::Library::LEN_TRIM(text));
}

bool isBlank(shared::Text text) {
  return trimmedLength(text) == 0;
}

void fillBlank(shared::MutableText text) {
  std::fill(text.begin(), text.end(), ' ');
}

// target := source, cut or blank-padded to the target's length.
void assign(shared::MutableText target, shared::Text source) {
  const std::size_t n = std::min(source.size(), target.size());
  std::copy_n(source.begin(), n, target.begin());
  std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), ' ');
}

// Blank-padded comparison.
bool sameText(shared::Text a, shared::Text b) {
  const std::size_t n = trimmedLength(a);
  return n == trimmedLength(b) &&
         std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

bool endsInBackslash(shared::Text text, std::size_t n) {
  return n > 0 && lastBackslash(text, n) == n;
}

}  // namespace

LineArray FileSelect::lineArray() {
  return {{lines_.front().bytes.data(), lines_.size() * kLineLength},
          kLineLength,
          {names_.front().bytes.data(), names_.size() * kEntryNameLength}};
}

void FileSelect::FILE_SELECT(shared::MutableText dir, shared::Text ext, shared::MutableText path,
                             shared::MutableText name, int32_t& key) {
  plot_.ensureInitialised();
  int32_t top = 0, bottom = 0, left = 0, right = 0, x = 0, y = 0;
  device_.GET_WINDOW(top, bottom, left, right);
  graphics_.GR_WHERE(x, y);

  if (isBlank(dir)) currentDirectory(dir);
  const std::size_t n = trimmedLength(path);
  if (n > kPatternLength ||
      !std::equal(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n), lastPattern_.bytes.begin())) {
    listChoice_ = 1;
    listTop_ = 1;
  }
  toolkit_.PANEL_FRAME(kHeaderRow, kListBottomRow, -1);

  enum class Step { Scan, Drives, Select };
  shared::FixedText<kDirLength> listed;
  int32_t count = 0;
  for (Step step = Step::Scan;;) {
    if (step == Step::Scan) {
      if (isBlank(dir)) currentDirectory(dir);
      scanDirectory(dir, ext, count);
      if (count > 0) showFileList(count);
      step = count > 0 ? Step::Select : Step::Drives;
    }
    if (step == Step::Drives) showDriveList(dir, count);
    assign(listed.span(), dir);
    LIST_SELECT(count, dir, ext, path, listTop_, listChoice_);
    toolkit_.CLEAR_AREA(2);

    if (listChoice_ == device::KEY_ESC) {
      key = device::KEY_ESC;
      break;
    }
    if (listChoice_ == 0) {
      step = Step::Drives;
      continue;
    }
    insertRootBackslash(path);
    int32_t result = kPathFile;
    CHECK_PATH(path, dir, name, result);
    if (result == kPathFile) {
      std::copy_n(path.begin(), kPatternLength, lastPattern_.bytes.begin());
      key = listChoice_;
      break;
    }
    step = Step::Scan;
    if (result == kPathParent || result == kPathDirectory) {
      listChoice_ = 1;
      listTop_ = 1;
      continue;
    }
    toolkit_.showMessage(textOf(result == kPathBadName ? kBadNameMessage : kMissingMessage));
    // A typed path elsewhere lists its own directory, from the top.
    if (!sameText(dir, listed.view())) {
      listTop_ = 1;
    } else if (result == kPathBadName) {
      step = Step::Select;
    }
  }

  toolkit_.CLEAR_AREA(2);
  device_.SET_WINDOW(top, bottom, left, right);
  graphics_.GR_MOVE(x, y);
}

// "X:\" and the current directory of the current drive, ending in "\"; one too long for dir is
// left at its root.
void FileSelect::currentDirectory(shared::MutableText dir) {
  int32_t drive = 0, status = 0;
  scan_.CURRENT_DRIVE(drive);
  fillBlank(dir);
  scan_.GET_CURRENT_DIR(drive, dir.first(dir.size() - 1), status);
  const std::size_t n = trimmedLength(dir);
  if (!endsInBackslash(dir, n)) dir[n] = '\\';
}

void FileSelect::scanDirectory(shared::Text dir, shared::Text ext, int32_t& count) {
  std::array<uint8_t, kScanPatternLength> pattern{};
  std::fill(pattern.begin(), pattern.end(), ' ');
  const std::size_t nd = std::min(trimmedLength(dir), kDirLength);
  std::copy_n(dir.begin(), nd, pattern.begin());
  pattern[nd] = '*';
  std::copy_n(ext.begin(), std::min(ext.size(), kExtLength),
              pattern.begin() + static_cast<std::ptrdiff_t>(nd + 1));
  std::copy_n(pattern.begin(), kPatternLength, lastPattern_.bytes.begin());
  int32_t status = 0;
  scan_.DIR_LIST(kMaxLines, pattern, lineArray(), count, status);
}

void FileSelect::showDriveList(shared::MutableText dir, int32_t& count) {
  DRIVE_LIST(count);
  device_.PUT_TEXT(kHeaderRow, plot_.screenLayout().panelLeftColumn, textOf(kDriveHeader), device::kTextWhite,
                   0);
  scan_.CURRENT_DRIVE(listChoice_);
  fillBlank(dir);
  listTop_ = 1;
  showCount(count);
}

void FileSelect::showFileList(int32_t count) {
  sortLines(count);
  for (int32_t i = 1; i <= count; ++i) {
    auto& bytes = lines_[static_cast<std::size_t>(i - 1)].bytes;
    std::copy(bytes.begin() + 1, bytes.end(), bytes.begin());
    bytes.back() = ' ';
  }
  device_.PUT_TEXT(kHeaderRow, plot_.screenLayout().panelLeftColumn, textOf(kFileHeader), device::kTextWhite,
                   0);
  // A list that has shrunk since the last call still fills the window from its top.
  const int32_t rows = std::min(kWindowRows, count);
  listTop_ = std::clamp(listTop_, 1, count - rows + 1);
  showCount(count);
}

// Each name goes where its line goes.
void FileSelect::sortLines(int32_t count) {
  struct Entry {
    shared::FixedText<kLineLength> line;
    shared::FixedText<kEntryNameLength> name;
  };
  std::array<Entry, kMaxLines> entries;
  const auto n = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < n; ++i) entries[i] = {lines_[i], names_[i]};
  std::sort(entries.begin(), entries.begin() + count,
            [](const Entry& a, const Entry& b) { return a.line.bytes < b.line.bytes; });
  for (std::size_t i = 0; i < n; ++i) {
    lines_[i] = entries[i].line;
    names_[i] = entries[i].name;
  }
}

void FileSelect::showCount(int32_t count) {
  char digits[4];
  std::snprintf(digits, sizeof digits, "%3d", static_cast<int>(std::clamp(count, 0, 999)));
  device_.PUT_TEXT(kHeaderRow, kCountColumn, shared::textOf(std::string_view(digits, 3)), device::kTextWhite,
                   0);
  for (int32_t row = kListTopRow; row <= kListBottomRow; ++row)
    device_.PUT_TEXT(row, plot_.screenLayout().panelLeftColumn, toolkit::blanks(kShownWidth),
                     device::kTextWhite, 0);
}

// "B:" and "B:NAME" mean the root of drive B.
void FileSelect::insertRootBackslash(shared::MutableText path) {
  if (path.size() < 3 || path[1] != ':' || path[2] == '\\') return;
  std::copy_backward(path.begin() + 2, path.end() - 1, path.end());
  path[2] = '\\';
}

void FileSelect::LIST_SELECT(int32_t count, shared::Text dir, shared::Text ext, shared::MutableText path,
                             int32_t& listTop, int32_t& listChoice) {
  const plot::ScreenLayout& layout = plot_.screenLayout();
  const int32_t leftColumn = layout.panelLeftColumn, rightColumn = layout.panelRightColumn;
  const toolkit::TextList items(shared::Text(lines_.front().bytes.data(), lines_.size() * kLineLength),
                                kLineLength);
  device_.SET_WINDOW(kListTopRow, kListBottomRow, leftColumn, rightColumn);
  const int32_t rows = std::min(kWindowRows, count);
  int32_t r = listChoice + kHeaderRow;
  if (listChoice == 0 || listChoice > rows) r = kListTopRow;
  int32_t last = listTop + rows - 1;
  device_.SET_COLOR(layout.panelColour, 0);
  toolkit_.LIST_SHOW(items, listTop, last, kShownWidth, kListTopRow, leftColumn);

  shared::FixedText<kFieldLength> field;
  int32_t code = 0;
  for (;;) {
    device_.SET_ATTR_RECT(r, r, leftColumn, rightColumn, 0, 1, 0, 0, device::kTextWhite);
    const int32_t shown = r - kListTopRow + listTop;
    BUILD_PATH(dir, ext, path, line(shown), lineName(shown));
    assign(field.span(), path.first(std::min(path.size(), kFieldLength)));
    device_.PUT_TEXT(kFieldRow, 1, textOf(kFieldLabel), device::kTextWhite, 0);
    device_.PUT_TEXT(kFieldRow, kFieldClose, shared::textOf("]"), device::kTextWhite, 0);
    int32_t shift = 0;
    toolkit_.FIELD_EDIT(kFieldRow, kFieldColumn, field.span(), kFieldLength, kFileNameClass, code, shift);
    device_.SET_COLOR(layout.panelColour, 0);
    code = std::abs(code);
    if (shift == 1) {
      if (code == device::KEY_UP) toolkit_.LIST_PAGE_UP(count, items, listTop, last, kShownWidth);
      if (code == device::KEY_DOWN) toolkit_.LIST_PAGE_DOWN(count, items, listTop, last, kShownWidth);
    } else if (code == 0 || code == device::KEY_ESC || code == device::KEY_RET) {
      break;
    } else if (code == device::KEY_ROLL_UP) {
      toolkit_.LIST_PAGE_DOWN(count, items, listTop, last, kShownWidth);
    } else if (code == device::KEY_ROLL_DOWN) {
      toolkit_.LIST_PAGE_UP(count, items, listTop, last, kShownWidth);
    } else if (code == device::KEY_UP || code == device::KEY_DOWN) {
      device_.SET_ATTR_RECT(r, r, leftColumn, rightColumn, 0, 0, 0, 0, layout.panelColour);
      if (code == device::KEY_UP) toolkit_.LIST_LINE_UP(count, items, listTop, last, kShownWidth, r);
      if (code == device::KEY_DOWN) toolkit_.LIST_LINE_DOWN(count, items, listTop, last, kShownWidth, r);
    }
    device_.FLUSH_KEYS();
  }

  const bool unchanged = code == device::KEY_RET &&
                         std::equal(field.bytes.begin(), field.bytes.end(), path.begin()) &&
                         isBlank(path.subspan(std::min(path.size(), kFieldLength)));
  device_.SET_ATTR_RECT(r, r, leftColumn, rightColumn, 0, unchanged ? 1 : 0, 0, 0, layout.panelColour);
  if (code == device::KEY_RET) {
    listChoice = unchanged ? r - kHeaderRow : 1;
    assign(path, field.view());
  } else {
    listChoice = code == device::KEY_ESC ? device::KEY_ESC : 0;
  }
}

void FileSelect::BUILD_PATH(shared::Text dir, shared::Text ext, shared::MutableText path, shared::Text line,
                            shared::Text dirName) {
  const std::size_t nd = trimmedLength(dir);
  const std::size_t m = trimmedLength(line.first(std::min<std::size_t>(9, line.size())));
  std::array<uint8_t, kDirLength + kLineLength + kExtLength> whole{};
  std::size_t n = 0;
  auto append = [&](shared::Text bytes) {
    const std::size_t k = std::min(bytes.size(), whole.size() - n);
    std::copy_n(bytes.begin(), k, whole.begin() + static_cast<std::ptrdiff_t>(n));
    n += k;
  };
  const shared::Text name = line.first(m);
  if (nd == 0) {
    append(name);
  } else if (line.size() >= 2 && line[0] == '.' && line[1] == '.') {
    append(dir.first(nd));
    append(shared::textOf(".."));
  } else if (!isBlank(dirName)) {
    append(dir.first(nd));
    append(dirName.first(trimmedLength(dirName)));
    append(shared::textOf("\\"));
  } else {
    append(dir.first(nd));
    append(name);
    append(ext);
  }
  assign(path, shared::Text(whole.data(), n));
}

void FileSelect::CHECK_PATH(shared::Text path, shared::MutableText dir, shared::MutableText name,
                            int32_t& result) {
  result = kPathFile;
  const std::size_t n = trimmedLength(path);
  if (n >= 2 && path[n - 2] == '.' && path[n - 1] == '.') {
    const std::size_t p = n >= 3 ? lastBackslash(path, n - 3) : 0;
    assign(dir, path.first(p));
    result = kPathParent;
    return;
  }
  if (endsInBackslash(path, n)) {
    assign(dir, path.first(n));
    result = kPathDirectory;
    return;
  }
  const std::size_t p = lastBackslash(path, n);
  assign(dir, path.first(p));
  assign(name, path.subspan(p, n - p));
  // The extension is the name's own: a dot in a directory above does not count.
  if (const std::size_t d = firstDot(path, p + 1, n); d > 0 && n - d > 3) result = kPathBadName;
  int32_t handle = 0, status = 0;
  scan_.OPEN_FILE(path, handle, status);
  if (status != 0) {
    result = kPathMissing;
    return;
  }
  scan_.CLOSE_FILE(handle, status);
}

void FileSelect::DRIVE_LIST(int32_t& count) {
  scan_.DRIVE_COUNT(count);
  for (int32_t i = 1; i <= count; ++i) {
    auto& line = lines_[static_cast<std::size_t>(i - 1)];
    line.assign({});
    names_[static_cast<std::size_t>(i - 1)].assign({});
    line.bytes[0] = static_cast<uint8_t>(64 + i);
    line.bytes[1] = ':';
    line.bytes[2] = '\\';
  }
}

}  // namespace fileselect
