/*
 * Collects content errors and references to other documents, both in bounded lists. Add is the
 * single way into the error list and enforces its limit, so Append and Merge go through it too.
 * Errors beyond the limit survive only as a number, which Format and Log report last.
 */
#include "platform/content/ContentErrors.h"

#include <algorithm>

#include "platform/services/Log.h"

namespace Engine {

std::string ContentError::Format() const {
    if (Pointer.empty()) return File + ": " + Message;
    return File + ":" + Pointer + ": " + Message;
}

void ContentErrors::Add(std::string file, std::string pointer, std::string message) {
    if (_items.size() >= MaxKept) {
        ++_dropped;
        return;
    }
    _items.push_back({std::move(file), std::move(pointer), std::move(message)});
}

// Example: with 990 errors here and another list of 20 kept and 5 dropped, Add keeps 10 and counts
// 10, then the 5 are added, giving 15 dropped and a Count of 1015.
void ContentErrors::Append(const ContentErrors& other) {
    for (const ContentError& e : other._items) Add(e.File, e.Pointer, e.Message);
    _dropped += other._dropped;
    for (const ContentReference& r : other._references) AddReference(r);
}

// A repeat, equal in all four fields, is ignored. Beyond the limit of 10000 references are
// discarded without being counted, unlike errors.
void ContentErrors::AddReference(ContentReference reference) {
    if (std::find(_references.begin(), _references.end(), reference) != _references.end()) return;
    // Bounded like the errors, so a pathological document cannot fill memory.
    if (_references.size() < MaxKept * 10) _references.push_back(std::move(reference));
}

void ContentErrors::Merge(const ContentErrors& other) {
    for (const ContentError& e : other._items) {
        bool known = false;
        for (const ContentError& mine : _items)
            known = known || (mine.File == e.File && mine.Pointer == e.Pointer && mine.Message == e.Message);
        if (!known) Add(e.File, e.Pointer, e.Message);
    }
    // Dropped errors have no text left to compare, so their number is added whole.
    _dropped += other._dropped;
    for (const ContentReference& r : other._references) AddReference(r);
}

std::string ContentErrors::Format() const {
    std::string out;
    for (const ContentError& e : _items) {
        out += e.Format();
        out += '\n';
    }
    if (_dropped > 0) out += "(" + std::to_string(_dropped) + " more errors not shown)\n";
    return out;
}

void ContentErrors::Log() const {
    for (const ContentError& e : _items) Log::Error(e.Format());
    if (_dropped > 0) Log::Error("(" + std::to_string(_dropped) + " more content errors not shown)");
}

} // namespace Engine
