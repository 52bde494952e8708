// A behaviour that records every hook it receives, with its name, into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"

namespace sundral::test {

// Collects hook calls as "label.hook" strings, in the order they arrive, so tests can check both
// how often and in what order they happened. Probes given the same Journal write into one list,
// which makes the order between different objects visible too. Matching is by exact text, so the
// label and hook name must both agree.
struct Journal {
    std::vector<std::string> entries;
    void Add(const std::string& who, const std::string& what) { entries.push_back(who + "." + what); }
    size_t CountOf(const std::string& entry) const {
        size_t n = 0;
        for (const auto& e : entries) n += e == entry;
        return n;
    }
    // Index of the first matching entry, or -1.
    long IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return long(i);
        return -1;
    }
};

class Probe : public Behaviour {
public:
    // Borrowed, and may stay null: Note then records nothing, while the rest of the behaviour
    // still works.
    Journal* journal = nullptr;
    std::string label = "probe";
    // fields set by a builder after AddComponent, checked in Awake
    int configured = 0;
    // Stays -1 until Awake runs. A 0 afterwards means Awake came before the builder set
    // configured, or that it was left at its default.
    int seenInAwake = -1;

    void Awake() override {
        seenInAwake = configured;
        Note("Awake");
    }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // One hook gives two different entries, depending on the flag.
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnMouseDown() override { Note("MouseDown"); }
    void OnMouseUp() override { Note("MouseUp"); }

    void Ping() { Note("Ping"); }
    // Runs as a coroutine: the first entry is written before the wait and the second only if the
    // sequence is resumed after it, so a stopped countdown leaves just "Countdown.begin".
    Sequence Countdown() {
        Note("Countdown.begin");
        co_await Wait(1.0f);
        Note("Countdown.end");
    }

    const CallTable* Calls() const override {
        // Built on the first call and shared by all probes, so it holds only member pointers and
        // no state of a single object.
        static const CallTable table = CallTable::Of<Probe>({
            {"Ping", &Probe::Ping},
            {"Countdown", &Probe::Countdown},
        });
        return &table;
    }
    std::string_view ClassName() const override { return "Probe"; }

    void Note(const std::string& what) {
        if (journal) journal->Add(label, what);
    }
};

}  // namespace sundral::test
