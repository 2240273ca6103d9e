/*
 * Keeps a zip-based document package in memory as named byte strings, and supplies the XML,
 * relationship and naming helpers used to edit its parts. Read unpacks an archive through Put, and
 * ToZip packs the same parts again, with Write passing the result to an atomic file write. A
 * part's bytes are meant to go through ParseXml, be changed as a tree, and return through XmlBytes
 * and Put. Failures surface as typed office exceptions, with libzip's handles released by hand
 * because they have no destructors.
 */
#include "platform/office/package.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include <zip.h>

#include "platform/office/office_error.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/savefile.h"

namespace office {

namespace {

// Returns a copy, so the text outlives the zip_error_fini or cleanup that follows.
std::string ZipMessage(zip_error_t* e) { return zip_error_strerror(e); }

// Keeps the trailing slash, so a relative target can be appended directly: "word/document.xml"
// gives "word/", and a name without a slash gives "".
std::string Folder(const std::string& part)
{
    auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

} // namespace

// Loads each file entry fully, so the archive is closed before the package is returned. If a name
// occurs twice, the later entry's bytes win but the first position stays.
Package Package::Read(const std::string& path)
{
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        std::string msg = "Cannot open " + path + ": " + ZipMessage(&e);
        zip_error_fini(&e);
        throw EOfficeFile(msg);
    }
    Package p;
    std::uint64_t total = 0;
    zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) != 0)
            continue;
        std::string name = st.name;
        // A trailing slash marks a directory entry, which carries no data and is not a part.
        if (!name.empty() && name.back() == '/')
            continue;
        // The declared size is the sender's word: memory is only given within the
        // bounds, and a part that inflates to more than it declared is refused.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes || total + st.size > kMaxPackageBytes) {
            zip_discard(za);
            throw EOfficeFile("Part " + name + " in " + path + " is too large");
        }
        total += st.size;
        zip_file_t* f = zip_fopen_index(za, i, 0);
        if (!f) {
            zip_discard(za);
            throw EOfficeFile("Cannot read " + name + " in " + path);
        }
        std::string data(st.size, '\0');
        zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), data.size());
        // Asks for one byte past the declared size; getting it means the entry inflates to more
        // than was declared.
        char more = 0;
        const bool longer = zip_fread(f, &more, 1) > 0;
        zip_fclose(f);
        if (got != zip_int64_t(data.size()) || longer) {
            zip_discard(za);
            throw EOfficeFile("Cannot read " + name + " in " + path);
        }
        p.Put(name, std::move(data));
    }
    zip_discard(za);
    return p;
}

bool Package::Has(const std::string& name) const { return parts_.count(name) != 0; }

// Hands out a reference to the stored bytes, not a copy, so a later Put of the same name changes
// what the caller sees.
const std::string& Package::Get(const std::string& name) const
{
    auto it = parts_.find(name);
    if (it == parts_.end())
        throw EOfficeMissing("The package has no part " + name);
    return it->second;
}

// Adds or replaces a part. The name enters order_ only the first time, so replacing a part neither
// moves it nor lists it twice.
void Package::Put(const std::string& name, std::string bytes)
{
    if (!parts_.count(name))
        order_.push_back(name);
    parts_[name] = std::move(bytes);
}

std::string Package::ToZip() const
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!mem)
        throw EOfficeFile("Cannot build the package: " + ZipMessage(&ze));
    // The archive takes over one reference to mem and drops it in zip_close. This extra one keeps
    // the buffer alive so the finished zip can be read back.
    zip_source_keep(mem);
    zip_t* za = zip_open_from_source(mem, ZIP_TRUNCATE, &ze);
    if (!za) {
        zip_source_free(mem);
        throw EOfficeFile("Cannot build the package: " + ZipMessage(&ze));
    }
    // The content types part goes first wherever Put placed it; the rest keep insertion order.
    std::vector<std::string> names;
    if (Has("[Content_Types].xml"))
        names.push_back("[Content_Types].xml");
    for (const auto& n : order_)
        if (n != "[Content_Types].xml")
            names.push_back(n);
    for (const auto& n : names) {
        const std::string& data = parts_.at(n);
        // The final 0 leaves ownership with parts_. libzip reads these bytes only in zip_close, so
        // the parts must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        if (!s || zip_file_add(za, n.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A successful add hands s to the archive; after a failed one it is still ours to
            // free.
            if (s)
                zip_source_free(s);
            std::string msg = zip_strerror(za);
            zip_discard(za);
            zip_source_free(mem);
            throw EOfficeFile("Cannot add " + n + " to the package: " + msg);
        }
    }
    if (zip_close(za) != 0) {
        // The message belongs to za, so it is copied before the discard.
        std::string msg = zip_strerror(za);
        zip_discard(za);
        zip_source_free(mem);
        throw EOfficeFile("Cannot build the package: " + msg);
    }
    // A failed open, a zero length or a short read leaves out empty, and the check at the end
    // turns each into the same exception.
    std::string out;
    if (zip_source_open(mem) == 0) {
        zip_source_seek(mem, 0, SEEK_END);
        zip_int64_t len = zip_source_tell(mem);
        zip_source_seek(mem, 0, SEEK_SET);
        if (len > 0) {
            out.resize(std::size_t(len));
            if (zip_source_read(mem, out.data(), len) != len)
                out.clear();
        }
        zip_source_close(mem);
    }
    zip_source_free(mem);
    if (out.empty())
        throw EOfficeFile("Cannot build the package");
    return out;
}

// ToZip runs first, so a package that cannot be built throws before the target file is touched.
void Package::Write(const std::string& path) const { WriteFileAtomically(path, ToZip()); }

void WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    std::string reason;
    // The leading :: selects the global function; unqualified, the name would find this
    // two-argument wrapper instead.
    if (!::WriteFileAtomically(path, bytes, &reason))
        throw EOfficeFile("Cannot write " + path + ": " + reason);
}

void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& partName)
{
    // Whitespace is kept only where it is an element's sole content, so a text run holding one
    // space survives while indentation between elements is dropped. load_buffer copies its input,
    // so bytes need not outlive the call.
    auto r = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                             pugi::encoding_utf8);
    if (!r)
        throw EOfficeFile("Part " + partName + " is not well-formed XML: " + r.description());
}

std::string XmlBytes(const pugi::xml_document& doc)
{
    std::ostringstream os;
    // Raw format adds no indentation or line breaks to the markup.
    doc.save(os, "", pugi::format_raw, pugi::encoding_utf8);
    std::string s = os.str();
    if (s.rfind("<?xml", 0) != 0)
        s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + s;
    return s;
}

// Extensions compare without regard to case, and an existing entry wins even if its type differs.
void AddContentTypeDefault(pugi::xml_document& types, const std::string& ext, const std::string& type)
{
    auto root = types.child("Types");
    for (auto d : root.children("Default"))
        if (strcasecmp(d.attribute("Extension").value(), ext.c_str()) == 0)
            return;
    auto d = root.prepend_child("Default");
    d.append_attribute("Extension") = ext.c_str();
    d.append_attribute("ContentType") = type.c_str();
}

// Takes the lowest free number: with rId1 and rId3 present, the new id is rId2. Targets are not
// compared, so adding the same one twice gives two relationships.
std::string AddRelationship(pugi::xml_document& rels, const std::string& type, const std::string& target)
{
    auto root = rels.child("Relationships");
    if (!root) {
        root = rels.append_child("Relationships");
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    int n = 1;
    for (;;) {
        std::string id = "rId" + std::to_string(n);
        bool used = false;
        for (auto r : root.children("Relationship"))
            used = used || id == r.attribute("Id").value();
        if (!used)
            break;
        ++n;
    }
    std::string id = "rId" + std::to_string(n);
    auto r = root.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = target.c_str();
    return id;
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; an empty name gives "_rels/.rels", the
// package's own relationships.
std::string RelsNameOf(const std::string& part)
{
    auto slash = part.rfind('/');
    std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

// Turns a relationship target into a part name. From "word/document.xml", "../media/a.png" becomes
// "word/../media/a.png", where ".." removes "word" and leaves "media/a.png". A leading slash means
// the target already starts at the package root.
std::string ResolveTarget(const std::string& sourcePart, const std::string& target)
{
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    std::vector<std::string> segs;
    std::string path = Folder(sourcePart) + target;
    std::size_t i = 0;
    while (i <= path.size()) {
        auto j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string seg = path.substr(i, j - i);
        if (seg == "..") {
            // A ".." at the root is dropped, so the result cannot climb above the package.
            if (!segs.empty())
                segs.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segs.push_back(seg);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& s : segs)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

// The lowest byte is red, so 0x0000FF gives "FF0000". Bits above the low 24 are masked off.
std::string BgrToHex(int bgr)
{
    unsigned v = unsigned(bgr);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

// Converts to UTF-8 and drops the control characters XML 1.0 forbids, keeping tab, line feed and
// carriage return. Markup characters such as & are not escaped here.
std::string XmlText(const std::string& cp1252)
{
    std::string out;
    // The unsigned type matters: as negative chars, the bytes of multibyte sequences would fail
    // the 0x20 test and be lost.
    for (unsigned char c : Cp1252ToUtf8(cp1252))
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            out += char(c);
    return out;
}

} // namespace office
