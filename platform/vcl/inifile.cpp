#include "platform/vcl/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "platform/vcl/cp1252.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

struct Line {
    std::string raw;  // the bytes as stored, without the line end
    std::string text; // the same in CP1252, for lookups
    std::string eol;  // "\r\n", "\n" or "" on an unterminated last line
};

struct Profile {
    std::vector<Line> lines;
    bool utf8 = false;
    bool bom = false;
    std::string eol = "\r\n";
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string TrimBlanks(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Cp1252Upper(static_cast<unsigned char>(a[i])) != Cp1252Upper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<std::string> ReadBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.readAll();
    return std::string(data.constData(), std::size_t(data.size()));
}

Profile Load(const std::string& path)
{
    Profile p;
    std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes)
        return p;
    std::string data = std::move(*bytes);
    if (data.compare(0, kBom.size(), kBom) == 0) {
        p.bom = p.utf8 = true;
        data.erase(0, kBom.size());
    } else {
        p.utf8 = LooksLikeUtf8(data);
    }
    bool sawLf = false, sawCrLf = false;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t nl = data.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.raw = data.substr(pos);
            pos = data.size();
        } else {
            std::size_t end = nl;
            if (end > pos && data[end - 1] == '\r') {
                --end;
                line.eol = "\r\n";
                sawCrLf = true;
            } else {
                line.eol = "\n";
                sawLf = true;
            }
            line.raw = data.substr(pos, end - pos);
            pos = nl + 1;
        }
        line.text = p.utf8 ? Utf8ToCp1252(line.raw) : line.raw;
        p.lines.push_back(std::move(line));
    }
    if (sawLf && !sawCrLf)
        p.eol = "\n";
    return p;
}

// The section a line opens, if it is a section header.
std::optional<std::string> SectionOf(const std::string& text)
{
    std::string t = TrimBlanks(text);
    if (t.empty() || t[0] != '[')
        return std::nullopt;
    std::size_t close = t.find(']');
    return TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Key and value of a "key=value" line.
bool KeyValue(const std::string& text, std::string& key, std::string& value)
{
    std::size_t eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    key = TrimBlanks(text.substr(0, eq));
    value = TrimBlanks(text.substr(eq + 1));
    return true;
}

struct Found {
    int section = -1; // line index of the header
    int lastEntry = -1; // last non-blank line of the section
    int key = -1;
};

Found Find(const Profile& p, const std::string& section, const std::string& key)
{
    Found f;
    bool inside = false;
    for (int i = 0; i < int(p.lines.size()); ++i) {
        const std::string& text = p.lines[i].text;
        if (std::optional<std::string> name = SectionOf(text)) {
            if (inside)
                break; // the first section of that name is the one Windows uses
            inside = SameName(*name, section);
            if (inside)
                f.section = f.lastEntry = i;
            continue;
        }
        if (!inside)
            continue;
        if (!TrimBlanks(text).empty())
            f.lastEntry = i;
        std::string k, v;
        if (KeyValue(text, k, v) && SameName(k, key)) {
            f.key = i;
            break;
        }
    }
    return f;
}

std::string Unquote(const std::string& v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A line break inside a key or value would split the entry and could plant other
// keys in the file.
std::string OneLine(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

Line MakeLine(const Profile& p, const std::string& text)
{
    Line l;
    l.text = text;
    l.raw = p.utf8 ? Cp1252ToUtf8(text) : text;
    l.eol = p.eol;
    return l;
}

void Save(const std::string& path, const Profile& p)
{
    std::string out = p.bom ? kBom : std::string();
    for (const Line& l : p.lines)
        out += l.raw + l.eol;
    QSaveFile f(QString::fromStdString(path));
    bool ok = f.open(QIODevice::WriteOnly)
              && f.write(out.data(), qint64(out.size())) == qint64(out.size())
              && f.commit();
    if (!ok)
        throw EIniFileException(AnsiString("Unable to write to ") + FromUtf8(path));
}

} // namespace

TIniFile::TIniFile(const AnsiString& fileName) : fileName_(ToUtf8(fileName)) {}

namespace {
IniReadObserver gReadObserver;
} // namespace

IniReadObserver SetIniReadObserver(IniReadObserver observer)
{
    std::swap(gReadObserver, observer);
    return observer;
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& def) const
{
    Profile p = Load(fileName_);
    Found f = Find(p, TrimBlanks(section.str()), TrimBlanks(ident.str()));
    if (f.key < 0) {
        if (gReadObserver)
            gReadObserver(fileName_, section, ident, false, def);
        return def;
    }
    std::string k, v;
    KeyValue(p.lines[f.key].text, k, v);
    AnsiString value(Unquote(v));
    if (gReadObserver)
        gReadObserver(fileName_, section, ident, true, value);
    return value;
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    Profile p = Load(fileName_);
    const std::string sec = OneLine(TrimBlanks(section.str()));
    const std::string key = OneLine(TrimBlanks(ident.str()));
    const std::string val = OneLine(value.str());
    Found f = Find(p, sec, key);
    if (f.key >= 0) {
        std::string oldKey, oldValue;
        KeyValue(p.lines[f.key].text, oldKey, oldValue);
        Line l = MakeLine(p, oldKey + "=" + val);
        l.eol = p.lines[f.key].eol;
        p.lines[f.key] = std::move(l);
    } else if (f.section >= 0) {
        Line& last = p.lines[f.lastEntry];
        if (last.eol.empty())
            last.eol = p.eol;
        p.lines.insert(p.lines.begin() + f.lastEntry + 1, MakeLine(p, key + "=" + val));
    } else {
        if (!p.lines.empty()) {
            if (p.lines.back().eol.empty())
                p.lines.back().eol = p.eol;
            if (!TrimBlanks(p.lines.back().text).empty())
                p.lines.push_back(MakeLine(p, ""));
        }
        p.lines.push_back(MakeLine(p, "[" + sec + "]"));
        p.lines.push_back(MakeLine(p, key + "=" + val));
    }
    Save(fileName_, p);
}
