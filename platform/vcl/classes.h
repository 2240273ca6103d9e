#pragma once
// Base classes, string lists, geometry and event types of the form library.
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/ansistring.h"
#include "platform/vcl/property.h"

class TObject {
public:
    virtual ~TObject() = default;
};

// A component owns the components created with it as owner and frees them,
// last created first, when it is freed.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int i) const { return components_.at(std::size_t(i)); }
    // The owned component of that name (case-blind), or null.
    TComponent* FindComponent(const AnsiString& name) const;

    Property<AnsiString> Name;
    Property<int> Tag{0};

    // Gives up ownership without freeing (used when a form is freed by the application).
    void RemoveComponent(TComponent* c);
    void InsertComponent(TComponent* c);

protected:
    // Frees the owned components now, last created first.
    void DestroyComponents();

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
};

struct TPoint {
    int x = 0, y = 0;
    TPoint() = default;
    TPoint(int ax, int ay) : x(ax), y(ay) {}
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are outside the rectangle, as the platform's rectangles.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    TRect() = default;
    TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};
inline TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
inline TPoint Point(int x, int y) { return TPoint(x, y); }

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using WORD = unsigned short;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Virtual key codes the system reads.
enum : WORD {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
    VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
    VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
    VK_F1 = 112
};

// A list of texts, each with an optional object. Lines set to a text holding
// CR+LF split into several lines, as in a memo.
class TStrings : public TObject {
public:
    TStrings();
    ~TStrings() override = default;

    virtual int Count() const = 0;
    virtual AnsiString Get(int i) const = 0;
    virtual void Put(int i, const AnsiString& s) = 0;
    virtual TObject* GetObject(int i) const;
    virtual void PutObject(int i, TObject* o);
    virtual void Insert(int i, const AnsiString& s) = 0;
    virtual void Delete(int i) = 0;
    virtual void Clear() = 0;

    int Add(const AnsiString& s);
    int AddObject(const AnsiString& s, TObject* o);
    int IndexOf(const AnsiString& s) const;   // case-blind, as the platform's lists
    void Assign(const TStrings& other);
    void AddStrings(const TStrings& other);

    // Lines joined with CR+LF after each; assigning splits on CR+LF, CR or LF.
    AnsiString GetText() const;
    void SetText(const AnsiString& text);

    // Indexed access: `Items->Strings[2] = "x"`, `AnsiString s = Lines->Strings[0]`.
    class StringRef : public TextReadOps<StringRef> {
    public:
        StringRef(TStrings* l, int i) : l_(l), i_(i) {}
        AnsiString Get() const { return l_->Get(i_); }
        operator AnsiString() const { return l_->Get(i_); }
        AnsiString operator()() const { return l_->Get(i_); }
        StringRef& operator=(const AnsiString& s) { l_->Put(i_, s); return *this; }
        StringRef& operator=(const StringRef& o) { l_->Put(i_, o.l_->Get(o.i_)); return *this; }
        friend bool operator==(const StringRef& a, const AnsiString& b) { return AnsiString(a) == b; }
        friend bool operator==(const StringRef& a, const char* b) { return AnsiString(a) == b; }
    private:
        TStrings* l_;
        int i_;
    };
    class StringsIndexer {
    public:
        explicit StringsIndexer(TStrings* l) : l_(l) {}
        StringRef operator[](int i) const { return StringRef(l_, i); }
    private:
        TStrings* l_;
    };
    class ObjectsIndexer {
    public:
        explicit ObjectsIndexer(TStrings* l) : l_(l) {}
        TObject* operator[](int i) const { return l_->GetObject(i); }
    private:
        TStrings* l_;
    };
    const StringsIndexer Strings;
    const ObjectsIndexer Objects;
    AnsiString operator[](int i) const { return Get(i); }

    Property<AnsiString> Text;
    // Fired after each change made through this list.
    TNotifyEvent OnChange;

protected:
    void Changed();
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    int Count() const override { return int(items_.size()); }
    AnsiString Get(int i) const override;
    void Put(int i, const AnsiString& s) override;
    TObject* GetObject(int i) const override;
    void PutObject(int i, TObject* o) override;
    void Insert(int i, const AnsiString& s) override;
    void Delete(int i) override;
    void Clear() override;

    Property<bool> Sorted{false};
    void Sort();

private:
    struct Item { AnsiString s; TObject* o = nullptr; };
    std::vector<Item> items_;
};

// A string list that tells its owner after every change (items of controls).
class TOwnedStrings : public TStringList {
public:
    explicit TOwnedStrings(std::function<void()> changed) : changed_(std::move(changed)) {}
    void Put(int i, const AnsiString& s) override { TStringList::Put(i, s); changed_(); }
    void Insert(int i, const AnsiString& s) override { TStringList::Insert(i, s); changed_(); }
    void Delete(int i) override { TStringList::Delete(i); changed_(); }
    void Clear() override { TStringList::Clear(); changed_(); }
private:
    std::function<void()> changed_;
};

// Raised on an index outside a list.
void ListIndexError(int i);
