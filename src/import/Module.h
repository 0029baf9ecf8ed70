#pragma once
// The readers whose libraries no other format needs (DICOM with GDCM beside it, TIFF, JPEG, NRRD,
// MINC) are modules of their own, mriview_import_NAME.so, each loaded at the first input that
// needs it: a NIfTI import maps none of their libraries. A program that links a reader in (the
// fuzzer) defines the module's entry itself, which the weak declaration beside each loader finds.

#include <string>

namespace importer {

// dlopen()s mriview_import_<name>.so from the modules' folder beside the installed program or, for
// a program run from inside the build tree, from the build tree, and returns its entry symbol.
// Throws ImportError("<what> cannot be loaded: ...") naming the module and where it was looked for.
void* loadModule(const std::string& name, const std::string& what, const char* symbol);

// What a module's entry returns: from linked, the weak declaration of that entry, where the
// program defines it, else from the module.
template <typename Result>
Result moduleEntry(const std::string& name, const std::string& what, const char* symbol, Result (*linked)()) {
  if (linked != nullptr) return linked();
  return reinterpret_cast<Result (*)()>(loadModule(name, what, symbol))();
}

}  // namespace importer
