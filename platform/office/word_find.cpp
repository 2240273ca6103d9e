// Replace-all over a story, matching text that Word may have split over runs,
// proofing marks or bookmarks within one paragraph.
#include <cstring>
#include <string>
#include <vector>

#include "platform/office/word_internal.h"

namespace office {

namespace {

// Text of a paragraph as its runs show it, each piece tied to its w:t.
// Tabs, breaks and drawings become a barrier character no match can cross.
struct Segment {
    pugi::xml_node t; // null for a barrier
    std::size_t start;
    std::string text;
};

constexpr char kBarrier = '\x01';

bool IsOneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (std::strcmp(name, n) == 0)
            return true;
    return false;
}

void Collect(pugi::xml_node n, std::vector<Segment>& segs, std::string& all)
{
    for (auto c : n.children()) {
        const char* name = c.name();
        if (std::strcmp(name, "w:t") == 0) {
            segs.push_back({c, all.size(), c.text().get()});
            all += segs.back().text;
        } else if (IsOneOf(name, {"w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen", "w:softHyphen", "w:drawing",
                                  "w:pict", "w:object", "mc:AlternateContent", "w:ptab"})) {
            segs.push_back({pugi::xml_node(), all.size(), std::string(1, kBarrier)});
            all += kBarrier;
        } else if (!IsOneOf(name, {"w:pPr", "w:rPr", "w:del", "w:moveFrom", "w:instrText", "w:delText", "w:p"})) {
            Collect(c, segs, all);
        }
    }
}

bool InOtherStory(pugi::xml_node p)
{
    for (auto a = p.parent(); a; a = a.parent())
        if (IsOneOf(a.name(), {"w:txbxContent", "mc:Fallback", "w:footnote", "w:endnote", "w:comment"}))
            return true;
    return false;
}

void SetT(pugi::xml_node t, const std::string& text)
{
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(text.c_str());
}

// Drops a w:t left empty, and its run when nothing else is left in it.
void DropIfEmpty(pugi::xml_node t)
{
    if (*t.text().get())
        return;
    auto r = t.parent();
    r.remove_child(t);
    for (auto c : r.children())
        if (std::strcmp(c.name(), "w:rPr") != 0)
            return;
    if (std::strcmp(r.name(), "w:r") == 0)
        r.parent().remove_child(r);
}

void ReplaceAt(std::vector<Segment>& segs, std::size_t pos, std::size_t len, const std::string& repl)
{
    std::size_t i0 = 0, i1 = 0;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const auto& s = segs[i];
        if (pos >= s.start && pos < s.start + s.text.size())
            i0 = i;
        if (pos + len > s.start && pos + len <= s.start + s.text.size())
            i1 = i;
    }
    const Segment& first = segs[i0];
    const Segment& last = segs[i1];
    std::string prefix = first.text.substr(0, pos - first.start);
    std::string suffix = last.text.substr(pos + len - last.start);

    std::vector<std::string> lines;
    std::size_t a = 0;
    for (;;) {
        auto nl = repl.find('\n', a);
        lines.push_back(repl.substr(a, nl == std::string::npos ? std::string::npos : nl - a));
        if (nl == std::string::npos)
            break;
        a = nl + 1;
    }
    lines.front() = prefix + lines.front();
    if (i0 == i1)
        lines.back() += suffix;
    else
        SetT(last.t, suffix);
    for (std::size_t i = i0 + 1; i < i1; ++i)
        if (segs[i].t)
            SetT(segs[i].t, "");

    // The replacement takes the run of the first matched character.
    pugi::xml_node t = first.t;
    SetT(t, lines[0]);
    pugi::xml_node at = t;
    std::vector<pugi::xml_node> made{t};
    for (std::size_t k = 1; k < lines.size(); ++k) {
        at = at.parent().insert_child_after("w:br", at);
        at = at.parent().insert_child_after("w:t", at);
        SetT(at, lines[k]);
        made.push_back(at);
    }
    for (std::size_t i = i0 + 1; i <= i1; ++i)
        if (segs[i].t)
            DropIfEmpty(segs[i].t);
    for (auto m : made)
        DropIfEmpty(m);
}

// Upper-cases UTF-8 text without changing its length, for the letters of the
// code page: ASCII, the Latin-1 letters and the four CP1252 ones beyond it.
std::string Folded(std::string s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = s[i];
        if (c >= 'a' && c <= 'z') {
            s[i] = char(c - 32);
        } else if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = s[i + 1];
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7)
                s[i + 1] = char(d - 0x20);
            else if (d == 0xBF) { // ÿ -> Ÿ (U+0178)
                s[i] = char(0xC5);
                s[i + 1] = char(0xB8);
            }
            ++i;
        } else if (c == 0xC5 && i + 1 < s.size()) {
            unsigned char d = s[i + 1];
            if (d == 0xA1 || d == 0x93 || d == 0xBE) // š œ ž
                s[i + 1] = char(d - 1);
            ++i;
        }
    }
    return s;
}

int ReplaceInParagraph(pugi::xml_node p, const std::string& find, const std::string& repl)
{
    int count = 0;
    std::size_t from = 0;
    for (;;) {
        std::vector<Segment> segs;
        std::string all;
        Collect(p, segs, all);
        auto pos = Folded(all).find(find, from);
        if (pos == std::string::npos)
            return count;
        ReplaceAt(segs, pos, find.size(), repl);
        ++count;
        from = pos + repl.size();
    }
}

} // namespace

int WordDocument::ReplaceAll(WordStory story, const AnsiString& text, const AnsiString& replacement)
{
    pugi::xml_node root = story == WordStory::Main ? d_->Body() : d_->Xml(d_->StoryPart(story)).document_element();
    // Match case is off in the report's Find.Execute.
    std::string find = Folded(XmlText(text.str()));
    std::string repl;
    for (char c : XmlText(replacement.str()))
        if (c != '\r')
            repl += c;
    if (find.empty())
        return 0;
    std::vector<pugi::xml_node> paras;
    for (auto x : root.select_nodes(".//w:p"))
        if (!InOtherStory(x.node()))
            paras.push_back(x.node());
    int count = 0;
    for (auto p : paras)
        count += ReplaceInParagraph(p, find, repl);
    return count;
}

} // namespace office
