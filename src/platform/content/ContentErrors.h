#pragma once
// Content errors: every problem found while loading or reading a content document, each naming the
// file, the JSON pointer (RFC 6901) of the offending value and what was expected. Loading collects
// all of them instead of stopping at the first, so one `rampart validate` run shows everything.
// Limitations: keeps at most MaxKept errors (later ones are only counted), so a pathological file
// cannot fill memory with messages.
#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

struct ContentError {
    std::string File;    // document address or path, as the author knows it
    std::string Pointer; // RFC 6901 pointer into the document; empty means the whole document
    std::string Message; // what was expected and what was found

    // "file:pointer: message" (or "file: message" when the error concerns the whole document).
    std::string Format() const;
};

// An address a document names but that its reader only keeps, to load later (a wave's enemy
// template, a catalogue's levels): recorded while reading so that validation can resolve it.
struct ContentReference {
    std::string File;    // the document that names it
    std::string Pointer; // where
    std::string Address; // the document named
    std::string Kind;    // the document kind it must be ("template")
    bool operator==(const ContentReference&) const = default;
};

class ContentErrors {
public:
    static constexpr std::size_t MaxKept = 1000;

    // Records one error.
    void Add(std::string file, std::string pointer, std::string message);
    // Records every error of another list (including the ones it only counted), and its references.
    void Append(const ContentErrors& other);
    // Records the errors of another list that this one does not hold yet (same file, pointer and
    // message), so a document reached along several paths is reported once.
    void Merge(const ContentErrors& other);

    // Records a reference to resolve later (not an error; Empty and Count ignore it).
    void AddReference(ContentReference reference);
    // The references recorded, each once, in the order they were met.
    const std::vector<ContentReference>& References() const { return _references; }

    // True when nothing was recorded.
    bool Empty() const { return Count() == 0; }
    // Number of errors recorded, including those dropped beyond MaxKept.
    std::size_t Count() const { return _items.size() + _dropped; }
    // The errors kept, in the order they were found.
    const std::vector<ContentError>& Items() const { return _items; }

    // One line per error; a last line tells how many were dropped, if any.
    std::string Format() const;
    // Writes every error to the engine log.
    void Log() const;

private:
    std::vector<ContentError> _items;
    std::size_t _dropped = 0;
    std::vector<ContentReference> _references;
};

} // namespace Engine
