/*
 * Finds the DICOM images behind a list of inputs and turns one series of them into a volume.
 * gather walks files, folders, DICOMDIRs and zip archives and describes each image file it keeps;
 * group sorts these by series UID; choose settles on one series; readDicomSeries lists its frames
 * and passes them to stackSeries. Files are referred to by index, first into gather's list, later
 * into the chosen series' own.
 */
#include "import/dicom/DicomSeries.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "import/dicom/DicomFile.h"
#include "import/dicom/DicomStack.h"
#include "import/zip/ZipArchive.h"

namespace importer {
namespace fs = std::filesystem;
namespace {

// The marker sits behind a 128-byte preamble, so a file under 132 bytes, or one that cannot be
// opened, fails the read and counts as unmarked.
bool hasMarker(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char start[132]{};
  return in.read(start, sizeof start) && std::memcmp(start + 128, "DICM", 4) == 0;
}

// ACR-NEMA files and bare DICOM datasets have no marker; theirs is a dataset that starts with an
// element of group 0008 (identification), in either byte order.
bool looksLikeBareDataset(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char start[4]{};
  return in.read(reinterpret_cast<char*>(start), 4) &&
         ((start[0] == 0x08 && start[1] == 0x00) || (start[0] == 0x00 && start[1] == 0x08));
}

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code error;
  // Entries that cannot be examined are passed over, since increment clears the error they left; a
  // failed step of the walk itself ends the loop and is reported below.
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && (hasMarker(it->path()) || looksLikeBareDataset(it->path())))
      files.push_back(it->path());
  if (error) throw ImportError("cannot read folder " + dir.string() + ": " + error.message());
  // Directory order is unspecified; sorted paths make the result repeatable, as file order later
  // breaks ties between equal instance numbers.
  std::sort(files.begin(), files.end());
  return files;
}

// name: how a message calls the file, empty when the input itself is that file.
template <typename Step>
auto naming(const std::string& name, Step step) {
  try {
    return step();
  } catch (const ImportError& e) {
    // Without a name the same exception goes on; with one, nested calls can build a trail, the
    // DICOMDIR's name before the listed file's.
    if (name.empty()) throw;
    throw ImportError(name + ": " + e.what());
  }
}

// A file ID's components are DICOM's own (capitals, digits, underscores), so none leads out of the
// folder the DICOMDIR lies in.
bool plainComponent(const std::string& c) {
  // IM000001 passes; a lower-case name, one with a dot and one of nine characters do not. The
  // casts keep negative chars out of isupper and isdigit, where they are undefined.
  return !c.empty() && c.size() <= 8 && std::all_of(c.begin(), c.end(), [](char ch) {
    return std::isupper(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch)) ||
           ch == '_';
  });
}

// The files a DICOMDIR lists, beside it; empty when the file is no DICOMDIR.
std::vector<fs::path> listedFiles(DcmFileFormat& file, const fs::path& dicomdir) {
  std::vector<fs::path> listed;
  DcmSequenceOfItems* records = nullptr;
  // An empty list tells gather to describe the file itself as an image.
  if (file.getDataset()->findAndGetSequence(DCM_DirectoryRecordSequence, records).bad() || records == nullptr)
    return listed;
  for (unsigned long k = 0; k < records->card(); ++k) {
    DcmItem* record = records->getItem(k);
    OFString id;
    fs::path path = dicomdir.parent_path();
    bool plain = true;
    // Each value of the ID is one path component: DICOM, ST0, IM1 gives DICOM/ST0/IM1 beside the
    // DICOMDIR. One refused component drops the whole record, as a shortened path would name
    // something else.
    for (unsigned long c = 0; record->findAndGetOFString(DCM_ReferencedFileID, id, c).good(); ++c)
      if (plainComponent(id.c_str()))
        path /= id.c_str();
      else
        plain = false;
    // Records that refer to no file, such as those of patients and studies, leave the path at the
    // folder and are left out.
    if (plain && path != dicomdir.parent_path()) listed.push_back(path);
  }
  if (listed.empty()) throw ImportError("DICOMDIR lists no files");
  return listed;
}

// A file without the marker that DCMTK cannot read is some other file, passed over.
void addImage(std::vector<DicomFileInfo>& found, const fs::path& path) {
  DcmFileFormat file;
  try {
    loadDicom(file, path.string(), hasMarker(path));
  } catch (const ImportError&) {
    // A marked file says it is DICOM, so its failure stops the import instead of hiding a missing
    // slice.
    if (hasMarker(path)) throw;
    return;
  }
  if (holdsMonochromeImage(file)) found.push_back(describeDicom(file, path.string()));
}

// An archive's files are searched through as a folder's are, without unpacking them to disk.
void addArchive(std::vector<DicomFileInfo>& found, const std::string& path) {
  ZipArchive zip(path);
  for (const std::string& name : zip.files())
    naming(name, [&] {
      // The first 132 bytes decide whether the entry is read in full. Entries without the marker
      // are skipped, bare datasets included, unlike in a folder.
      std::vector<unsigned char> start = zip.read(name, 132);
      if (start.size() < 132 || std::memcmp(start.data() + 128, "DICM", 4) != 0) return 0;
      DcmFileFormat file;
      loadDicom(file, zip.read(name));
      if (!holdsMonochromeImage(file)) return 0;
      found.push_back(describeDicom(file, path));
      found.back().member = name;
      return 0;
    });
}

// A folder's files that hold no monochrome image (DICOMDIR, reports, colour pictures) are passed
// over; a file named on its own must be one.
std::vector<DicomFileInfo> gather(const std::vector<std::string>& inputs) {
  std::vector<DicomFileInfo> found;
  for (const std::string& input : inputs) {
    std::error_code error;
    if (!fs::is_directory(input, error)) {
      naming(inputs.size() > 1 ? input : "", [&] {
        if (!fs::exists(input, error)) throw ImportError("no such file");
        if (looksLikeZip(input)) {
          // found may already hold images of earlier inputs, so growth is what shows that this
          // archive gave some.
          std::size_t before = found.size();
          addArchive(found, input);
          if (found.size() == before) throw ImportError("the archive holds no DICOM images");
          return 0;
        }
        DcmFileFormat file;
        loadDicom(file, input, hasMarker(input));
        std::vector<fs::path> listed = listedFiles(file, input);
        // Described without asking holdsMonochromeImage first, while files a DICOMDIR lists go
        // through addImage, which skips those without such an image.
        if (listed.empty()) found.push_back(describeDicom(file, input));
        for (const fs::path& path : listed)
          naming(path.lexically_relative(fs::path(input).parent_path()).string(), [&] {
            if (!fs::exists(path, error)) throw ImportError("listed in the DICOMDIR, but no such file");
            addImage(found, path);
            return 0;
          });
        return 0;
      });
      continue;
    }
    for (const fs::path& path : filesIn(input))
      naming(path.lexically_relative(input).string(), [&] {
        addImage(found, path);
        return 0;
      });
  }
  if (found.empty()) throw ImportError("no DICOM images found");
  return found;
}

// files indexes gather's list; images counts frames, so a file with 30 frames adds 30.
struct Series {
  int number = 0;
  std::string description;
  std::vector<int> files;
  std::size_t images = 0;
};

// Numbered by their own series numbers when those tell them apart, else 1, 2, ... in that order.
std::vector<Series> group(const std::vector<DicomFileInfo>& files) {
  std::map<std::string, Series> byUid;
  for (std::size_t f = 0; f < files.size(); ++f) {
    Series& s = byUid[files[f].seriesUid];
    // INT_MAX marks a missing number: it sorts the series last and makes the check below renumber
    // them all.
    s.number = files[f].seriesNumber.value_or(INT_MAX);
    if (s.description.empty()) s.description = files[f].description;
    s.files.push_back(static_cast<int>(f));
    s.images += files[f].frames.size();
  }
  std::vector<Series> series;
  for (auto& [uid, s] : byUid) series.push_back(s);
  std::stable_sort(series.begin(), series.end(),
                   [](const Series& a, const Series& b) { return a.number < b.number; });
  std::set<int> numbers;
  for (const Series& s : series) numbers.insert(s.number);
  // Numbers 3, 3, 7 become 1, 2, 3, equal ones in UID order; 3 and 7 stay as they are.
  if (numbers.size() != series.size() || numbers.count(INT_MAX))
    for (std::size_t k = 0; k < series.size(); ++k) series[k].number = static_cast<int>(k + 1);
  return series;
}

std::string listing(const std::vector<Series>& series) {
  std::ostringstream text;
  for (const Series& s : series)
    text << "series " << s.number << ": " << (s.description.empty() ? "(no description)" : s.description)
         << ", " << s.images << (s.images == 1 ? " image" : " images") << '\n';
  return text.str();
}

// The result refers into series, which must outlive it. A number that was asked for must match
// even when there is one series.
const Series& choose(const std::vector<Series>& series, const SeriesChoice& choice) {
  if (!choice.series) {
    if (series.size() == 1) return series.front();
    throw SeriesChoiceError("holds " + std::to_string(series.size()) + " series; choose one with --series N",
                            listing(series));
  }
  for (const Series& s : series)
    if (s.number == *choice.series) return s;
  throw SeriesChoiceError("no series " + std::to_string(*choice.series), listing(series));
}

}  // namespace

Volume readDicomSeries(const std::vector<std::string>& inputs, const SeriesChoice& choice) {
  std::vector<DicomFileInfo> all = gather(inputs);
  std::vector<Series> series = group(all);
  const Series& chosen = choose(series, choice);
  std::vector<DicomFileInfo> files;
  std::vector<SeriesImage> images;
  for (int f : chosen.files) {
    // Each index belongs to one series, so the entry can be moved out; images must then count in
    // files, not in all.
    files.push_back(std::move(all[f]));
    for (std::size_t frame = 0; frame < files.back().frames.size(); ++frame)
      images.push_back({static_cast<int>(files.size() - 1), static_cast<int>(frame)});
  }
  std::string name = series.size() > 1 ? "series " + std::to_string(chosen.number) : "the series";
  return stackSeries(files, images, choice.volume, name);
}

}  // namespace importer
