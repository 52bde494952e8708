// A launch of the game for profile tests: the scene harness with the real SQLite preference
// store in its data folder (behind a decorator that records every write in order), recording
// notifications and a manual clock. Several launches may share one data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "platform/headless/recording_services.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

// Forwards to a real store and records "SetFloat Coins", "SetInt Level", "Save", ... in order.
class RecordingPrefs final : public Prefs {
public:
    explicit RecordingPrefs(std::shared_ptr<Prefs> inner) : inner_(std::move(inner)) {}

    int GetInt(std::string_view key) const override { return inner_->GetInt(key); }
    float GetFloat(std::string_view key) const override { return inner_->GetFloat(key); }
    std::string GetString(std::string_view key) const override { return inner_->GetString(key); }
    void SetInt(std::string_view key, int value) override {
        Note("SetInt", key);
        inner_->SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Note("SetFloat", key);
        inner_->SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Note("SetString", key);
        inner_->SetString(key, value);
    }
    // doubles are the floats at full width: they are noted as SetFloat
    double GetDouble(std::string_view key) const override { return inner_->GetDouble(key); }
    void SetDouble(std::string_view key, double value) override {
        Note("SetFloat", key);
        inner_->SetDouble(key, value);
    }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    Stored KindOf(std::string_view key) const override { return inner_->KindOf(key); }
    void BeginTransaction(bool durable) override { inner_->BeginTransaction(durable); }
    bool EndTransaction() override { return inner_->EndTransaction(); }
    void SetAside(std::string_view key) override { inner_->SetAside(key); }
    std::string Describe(std::string_view key) const override { return inner_->Describe(key); }
    std::string SavingProblem() const override { return inner_->SavingProblem(); }
    void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
    bool Save() override {
        writes.push_back("Save");
        return inner_->Save();
    }

    std::vector<std::string> writes;

private:
    void Note(std::string_view kind, std::string_view key) { writes.push_back(std::string(kind) + " " + std::string(key)); }
    std::shared_ptr<Prefs> inner_;
};

// 2018-05-25 12:00:00 UTC, the date whose packed local form the stored texts are checked against.
inline DateTime TestEpoch() { return *DateTime::FromCivil(2018, 5, 25, 12, 0, 0, DateTimeKind::Utc); }

// A data folder that outlives several launches; removed at the end of the test.
class SharedDataDir {
public:
    SharedDataDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("sundral-profile-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~SharedDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SharedDataDir(const SharedDataDir&) = delete;
    SharedDataDir& operator=(const SharedDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One app run: a fresh engine whose services are the store in `dataDir`, the recorders and a
// clock at `now`. An empty scene "Plumtide" is loaded; Start() makes the profile.
class Launch {
public:
    explicit Launch(const std::filesystem::path& dataDir = {}, DateTime now = TestEpoch())
        : h(HarnessOptions{.dataDir = dataDir}) {
        store = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        prefs = std::make_shared<RecordingPrefs>(store);
        notifications = std::make_shared<RecordingNotifications>();
        clock = std::make_shared<ManualClock>(now);
        h.engine().services.prefs = prefs;
        h.engine().services.notifications = notifications;
        h.engine().services.clock = clock;
        h.LoadScene("Plumtide", [](Scene&) {});
    }

    // Makes the profile, then runs its first frame.
    UserData& Start() {
        UserData& profile = EnsureUserData(h.engine());
        h.Step();
        return profile;
    }

    SceneHarness h;
    std::shared_ptr<Prefs> store;
    std::shared_ptr<RecordingPrefs> prefs;
    std::shared_ptr<RecordingNotifications> notifications;
    std::shared_ptr<ManualClock> clock;
};

}  // namespace sundral::test
