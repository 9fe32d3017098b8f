/*
 * Collects finished temporary files in order, then puts them in place one after another.
 */
#include "app/PendingFiles.h"

#include "framework/plug/TemporaryFiles.h"

bool PendingFiles::Prepare(const std::string& path, const void* data, size_t size,
                           std::string& error) {
  // Joins mFiles only once finished; on failure the local pointer destroys it.
  auto file = std::make_unique<ReplacingFile>();
  if (!file->Open(path, error) || !file->Write(data, size, error) || !file->Finish(error))
    return false;
  mFiles.push_back(std::move(file));
  return true;
}

bool PendingFiles::CommitAll(std::string& error) {
  TemporaryFileSignalsHeld held;
  for (auto& file : mFiles)
    if (!file->Commit(error)) return false;
  mFiles.clear();
  return true;
}
