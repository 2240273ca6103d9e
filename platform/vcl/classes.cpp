/*
 * Implements component ownership and the string lists. A component registers with its owner on
 * creation and leaves it on destruction, and owner_ and components_ are changed together so that
 * the two sides agree. TStrings builds text, search and copying on a few virtual calls, and
 * TStringList supplies the storage and reports changes through Changed.
 */
#include "platform/vcl/classes.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    // The list is read afresh on each turn, since a component's destructor may free or remove
    // others. Taking c out and clearing its owner first keeps its destructor from calling back
    // into this list.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
}

void TComponent::RemoveComponent(TComponent* c)
{
    auto it = std::find(components_.begin(), components_.end(), c);
    // A component not in the list is left alone, with its owner unchanged.
    if (it != components_.end()) {
        components_.erase(it);
        c->owner_ = nullptr;
    }
}

void TComponent::InsertComponent(TComponent* c)
{
    // Leaves the old owner first, so that two owners never both free it.
    if (c->owner_)
        c->owner_->RemoveComponent(c);
    c->owner_ = this;
    components_.push_back(c);
}

TComponent* TComponent::FindComponent(const AnsiString& name) const
{
    AnsiString want = AnsiUpperCase(name);
    // Looks at directly owned components only, not at what they own; the first match wins.
    for (TComponent* c : components_)
        if (AnsiUpperCase(c->Name) == want)
            return c;
    return nullptr;
}

void ListIndexError(int i)
{
    throw ERangeError("List index out of bounds (" + IntToStr(i) + ")");
}

TStrings::TStrings()
    : Strings(this), Objects(this),
      Text([this] { return GetText(); }, [this](const AnsiString& s) { SetText(s); })
{
}

// A list without object storage reports null and ignores objects given to it; TStringList
// overrides both.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::Changed()
{
    if (OnChange)
        OnChange(this);
}

int TStrings::Add(const AnsiString& s)
{
    int n = Count();
    Insert(n, s);
    return n;
}

int TStrings::AddObject(const AnsiString& s, TObject* o)
{
    int i = Add(s);
    PutObject(i, o);
    return i;
}

int TStrings::IndexOf(const AnsiString& s) const
{
    AnsiString want = AnsiUpperCase(s);
    for (int i = 0; i < Count(); ++i)
        if (AnsiUpperCase(Get(i)) == want)
            return i;
    return -1;
}

void TStrings::Assign(const TStrings& other)
{
    // Without this test Clear would empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    AddStrings(other);
}

void TStrings::AddStrings(const TStrings& other)
{
    for (int i = 0; i < other.Count(); ++i)
        AddObject(other.Get(i), other.GetObject(i));
}

AnsiString TStrings::GetText() const
{
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i).str();
        // The last line gets a break too: lines a and b give "a\r\nb\r\n", which SplitLines turns
        // back into two lines.
        out += "\r\n";
    }
    return AnsiString(out);
}

// Lines of a text broken at CR+LF, CR or LF; a final break adds no empty line.
static std::vector<std::string> SplitLines(const std::string& t)
{
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // CR+LF counts as one break, so "a\r\n\r\nb" gives a, an empty line and b.
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

void TStrings::SetText(const AnsiString& text)
{
    // OnChange may fire several times for one assignment: for the clearing, if there was anything,
    // and for each line added.
    Clear();
    for (const std::string& l : SplitLines(text.str()))
        Add(l);
}

AnsiString TStringList::Get(int i) const
{
    if (i < 0 || i >= Count())
        ListIndexError(i);
    return items_[std::size_t(i)].s;
}

void TStringList::Put(int i, const AnsiString& s)
{
    if (i < 0 || i >= Count())
        ListIndexError(i);
    items_[std::size_t(i)].s = s;
    Changed();
}

TObject* TStringList::GetObject(int i) const
{
    if (i < 0 || i >= Count())
        ListIndexError(i);
    return items_[std::size_t(i)].o;
}

void TStringList::PutObject(int i, TObject* o)
{
    if (i < 0 || i >= Count())
        ListIndexError(i);
    // The list stores the pointer without freeing it later, and an object change does not fire
    // OnChange.
    items_[std::size_t(i)].o = o;
}

void TStringList::Insert(int i, const AnsiString& s)
{
    if (i < 0 || i > Count())
        ListIndexError(i);
    // A sorted list uses i for the range check only. The binary search needs the items to be in
    // case-blind order already, and it puts a new text before its equals.
    if (Sorted) {
        auto it = std::lower_bound(items_.begin(), items_.end(), s,
                                   [](const Item& a, const AnsiString& b) { return AnsiUpperCase(a.s) < AnsiUpperCase(b); });
        items_.insert(it, Item{s, nullptr});
    } else {
        items_.insert(items_.begin() + i, Item{s, nullptr});
    }
    Changed();
}

void TStringList::Delete(int i)
{
    if (i < 0 || i >= Count())
        ListIndexError(i);
    items_.erase(items_.begin() + i);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list fires no OnChange.
    if (items_.empty())
        return;
    items_.clear();
    Changed();
}

void TStringList::Sort()
{
    // Stable, so texts that differ only in case keep their order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return AnsiUpperCase(a.s) < AnsiUpperCase(b.s); });
    Changed();
}
