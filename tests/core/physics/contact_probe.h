// A behaviour that writes every physics and pointer callback it gets, with the other object's
// name, into a shared journal, so tests can read the order of events across objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/physics2d.h"
#include "core/physics3d.h"

namespace sundral::test {

struct EventLog {
    std::vector<std::string> entries;
    size_t CountOf(const std::string& entry) const {
        size_t n = 0;
        for (const auto& e : entries) n += e == entry;
        return n;
    }
    long IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return long(i);
        return -1;
    }
};

class ContactProbe : public Behaviour {
public:
    EventLog* events = nullptr;
    // the last collisions heard, for their points and velocities
    std::vector<Collision2D> enters2D;
    std::vector<Collision> enters3D;
    // runs inside the callback named, to test what a callback may do
    std::function<void(ContactProbe&)> onEnter;

    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter2D", other.gameObject().name, true); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit2D", other.gameObject().name, false); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        enters2D.push_back(c);
        Note("CollisionEnter2D", c.gameObject ? c.gameObject->name : "?", true);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        Note("CollisionExit2D", c.gameObject ? c.gameObject->name : "?", false);
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.gameObject().name, true); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.gameObject().name, false); }
    void OnCollisionEnter(const Collision& c) override {
        enters3D.push_back(c);
        Note("CollisionEnter", c.gameObject ? c.gameObject->name : "?", true);
    }
    void OnCollisionExit(const Collision& c) override {
        Note("CollisionExit", c.gameObject ? c.gameObject->name : "?", false);
    }
    void OnMouseDown() override { Note("MouseDown", "", false); }
    void OnMouseUp() override { Note("MouseUp", "", false); }
    std::string_view ClassName() const override { return "ContactProbe"; }

private:
    void Note(const std::string& what, const std::string& other, bool enter) {
        std::string entry = gameObject().name + "." + what;
        if (!other.empty()) entry += "(" + other + ")";
        if (events) events->entries.push_back(entry);
        if (enter && onEnter) onEnter(*this);
    }
};

}  // namespace sundral::test
