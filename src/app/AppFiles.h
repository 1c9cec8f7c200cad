#pragma once
// The files and folders the application object reads and writes before any window exists:
// the data folders, "config.cfg" (the distributor brand) and "fileHistory.bin" (the
// recent-files list in the toolkit's text configuration format). No display needed.

#include <string>

class wxFileHistory;

namespace ZavokInteractiveWidgets
{

/// Number of entries of the recent-files list and the menu id of its first entry.
constexpr int kFileHistoryEntries = 9;
constexpr int kFileHistoryFirstId = 5051;

/// Largest "fileHistory.bin" and "config.cfg" that are read.
constexpr std::size_t kMaxSmallFileBytes = 1 << 20;

struct DataFolders
{
    std::wstring userMakerFolder;   ///< user root + "/ZavokInteractive"
    std::wstring userDataFolder;    ///< userMakerFolder + "/" + instance name
    std::wstring userTmpFolder;     ///< userDataFolder + "/tmp"
    std::wstring sharedMakerFolder; ///< common root + "/ZavokInteractive"
    std::wstring sharedDataFolder;  ///< sharedMakerFolder + "/" + instance name
    bool sharedReady = false;       ///< whether every shared folder exists
};

/// Builds the folder paths by plain concatenation and creates the per-user folders (maker, data,
/// "Data", "Data/it_IT", "Data/en_US", "tmp"), each with its missing parents and mode 0700 as
/// the XDG rules ask, and then, one level at a time, the shared ones (maker, data, "Data",
/// "Data/it_IT", "Data/en_US"). Existing folders are left as they are.
/// Returns false with the reason in `error` when a per-user folder can be neither found nor
/// created; a shared folder that cannot be created only clears `sharedReady`.
bool createDataFolders(const std::wstring& userRoot, const std::wstring& commonRoot,
                       const std::wstring& instanceName, DataFolders& folders, std::string& error);

/// The distributor brand of "config.cfg": its second line compared whole and case-sensitively
/// with "zavokInteractive", "brelmor" and "ostrelnet" gives 0, 1 or 2. A missing file, fewer
/// lines or no match give 0. A carriage return before a line feed is part of the line end.
int readDistributorBrand(const std::wstring& path);

/// Loads the list from the file: entries "file1", "file2", ... up to the first missing or
/// empty one. A missing, unreadable or oversized file leaves the list empty. Values are taken
/// as written: no environment variables are expanded.
void loadFileHistory(wxFileHistory& history, const std::wstring& path);

/// Writes "file1" to "file9" (empty values past the last entry) as UTF-8 with LF line ends,
/// through a temporary file renamed over the old one. False when it could not be written.
bool saveFileHistory(wxFileHistory& history, const std::wstring& path);

} // namespace ZavokInteractiveWidgets
