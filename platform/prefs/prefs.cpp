#include "platform/prefs/prefs.h"

#include <cstdlib>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_stores.h"

namespace engine {
namespace {

struct Installed {
  std::unique_ptr<PrefsStore> prefs = std::make_unique<MemoryPrefsStore>();
  std::unique_ptr<PrefsStore> shared = std::make_unique<MemoryPrefsStore>();
};

// Never destroyed, so a call from another static's destructor at exit still
// finds a store. The SQLite file is closed by Close(), registered with atexit
// once a store has been installed, in case the game does not get to call it.
Installed& Current() {
  static Installed* installed = new Installed;
  return *installed;
}

void CloseAtExit() { Prefs::Close(); }

}  // namespace

PrefsStore& Prefs::Table() { return *Current().prefs; }
PrefsStore& Prefs::SharedTable() { return *Current().shared; }

int Prefs::GetInt(std::string_view key, int def) { return Table().GetInt(key, def); }
float Prefs::GetFloat(std::string_view key, float def) { return Table().GetFloat(key, def); }
std::string Prefs::GetString(std::string_view key, std::string_view def) { return Table().GetString(key, def); }
void Prefs::SetInt(std::string_view key, int value) { Table().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Table().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Table().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Table().HasKey(key); }

// The store is held for the batch's lifetime: one installed meanwhile is not
// the one the batch began on.
Prefs::Batch::Batch() : store_(&Table()) { store_->BeginBatch(); }
Prefs::Batch::~Batch() {
  if (store_ == &Table()) store_->EndBatch();
}
void Prefs::DeleteKey(std::string_view key) { Table().DeleteKey(key); }
void Prefs::DeleteAll() { Table().DeleteAll(); }

void Prefs::Install(std::unique_ptr<PrefsStore> prefs, std::unique_ptr<PrefsStore> shared) {
  static const bool registered = std::atexit(CloseAtExit) == 0;
  (void)registered;
  Installed& current = Current();
  // Close the old pair before the new one takes over, so two connections to
  // the same file never overlap.
  current.prefs.reset();
  current.shared.reset();
  current.prefs = prefs ? std::move(prefs) : std::make_unique<MemoryPrefsStore>();
  current.shared = shared ? std::move(shared) : std::make_unique<MemoryPrefsStore>();
}

void Prefs::Install(PrefsStores stores) { Install(std::move(stores.prefs), std::move(stores.shared)); }

bool Prefs::Open(const std::filesystem::path& dataDir) {
  // The old store closes before the file is opened again.
  Close();
  PrefsStores stores = OpenPrefsStores(dataDir);
  const bool persistent = stores.persistent;
  Install(std::move(stores));
  return persistent;
}

void Prefs::UseMemory() { Install(nullptr, nullptr); }

void Prefs::Close() {
  Installed& current = Current();
  current.prefs = std::make_unique<MemoryPrefsStore>();
  current.shared = std::make_unique<MemoryPrefsStore>();
}

}  // namespace engine
