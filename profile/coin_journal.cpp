// The coin journal's file.
#include "profile/coin_journal.h"

#include "core/log.h"

namespace sundral {

CoinJournal::~CoinJournal() {
    if (file_) std::fclose(file_);
}

bool CoinJournal::Open(const std::filesystem::path& path, Log& log) {
    // The earlier file goes first, so when the new one cannot be opened, later Writes do nothing.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) log.Error("JOURNAL: cannot open " + path.string() + " for appending");
    return file_ != nullptr;
}

void CoinJournal::Write(std::string_view line) {
    if (!file_) return;
    // The precision bounds the read, since a string_view need not end in a zero byte.
    std::fprintf(file_, "%.*s\n", int(line.size()), line.data());
    std::fflush(file_);
}

}  // namespace sundral
