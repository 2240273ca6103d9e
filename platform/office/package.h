#pragma once
// An OOXML package held in memory: its parts by name, in their original order.
// Reading never writes; writing builds the whole zip in memory and puts it in
// place through a temporary file in the target folder and a rename.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace office {

// Bounds on what reading a package inflates: a part, and all parts together.
// Pictures and templates of the suite are far below them.
constexpr std::uint64_t kMaxPartBytes = 64u << 20;
constexpr std::uint64_t kMaxPackageBytes = 256u << 20;

class Package {
public:
    // Raises EOfficeFile when the file is missing, not a zip, or holds a part
    // beyond the bounds.
    static Package Read(const std::string& path);

    bool Has(const std::string& name) const;
    const std::string& Get(const std::string& name) const; // raises EOfficeMissing
    void Put(const std::string& name, std::string bytes);
    const std::vector<std::string>& Names() const { return order_; }

    // The package as zip bytes ([Content_Types].xml first, as readers expect).
    std::string ToZip() const;
    // Raises EOfficeFile; on failure the target is as it was and no temporary remains.
    void Write(const std::string& path) const;

private:
    std::vector<std::string> order_;
    std::map<std::string, std::string> parts_;
};

// Writes bytes to path through a temporary file beside it and a rename, keeping
// an existing file's mode (see platform/vcl/savefile.h); raises EOfficeFile.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

// XML helpers over pugixml.
void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& partName);
std::string XmlBytes(const pugi::xml_document& doc);
// Adds a Default (by extension) to [Content_Types].xml.
void AddContentTypeDefault(pugi::xml_document& types, const std::string& ext, const std::string& type);
// Adds a relationship and returns its new id ("rIdN", unique in the part).
std::string AddRelationship(pugi::xml_document& rels, const std::string& type, const std::string& target);
// The rels part name of a part: "word/document.xml" -> "word/_rels/document.xml.rels".
std::string RelsNameOf(const std::string& part);
// Resolves a relationship target against the folder of its source part.
std::string ResolveTarget(const std::string& sourcePart, const std::string& target);

// Colour numbers of the automation model are 0x00BBGGRR; OOXML writes "RRGGBB".
std::string BgrToHex(int bgr);

// Text for XML: CP1252 to UTF-8, dropping characters XML 1.0 cannot hold.
std::string XmlText(const std::string& cp1252);

} // namespace office
