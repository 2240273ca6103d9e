/*
 * Wraps a value so that reads and assignments go through functions when an owner supplies them,
 * and through a stored copy when it does not. Conversions, calls and compound operators all reduce
 * to Get and Set, so a bound setter sees every change made through them. Text operations are mixed
 * in by a base class that calls back into the property, and braced lists are turned into a bit
 * mask of enumerators before being set.
 */
#pragma once
// Properties read and assign like plain fields: `Button1->Caption = "x"`,
// `int w = Panel1->Width`, `Edit1->Text().Length()`. A property is either a
// plain stored value or a getter/setter pair bound by its owner.
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "platform/vcl/ansistring.h"

template <class E>
class Set;

namespace vcl_detail {
struct NoElement {};
// For a T that is not a Set, the braced-list assignment below still needs a parameter type to be
// declared; NoElement fills that place.
template <class T> struct SetElement { using type = NoElement; };
template <class E> struct SetElement<Set<E>> { using type = E; };
} // namespace vcl_detail

// Read-only text operations on anything whose Get() gives an AnsiString, so that
// `Edit1->Text.Length()` and `Lines->Strings[i].Trim()` need no call of the property.
template <class Derived>
class TextReadOps {
public:
    int Length() const { return Self().Get().Length(); }
    bool IsEmpty() const { return Self().Get().IsEmpty(); }
    int Pos(const AnsiString& sub) const { return Self().Get().Pos(sub); }
    AnsiString SubString(int index, int count) const { return Self().Get().SubString(index, count); }
    AnsiString Trim() const { return Self().Get().Trim(); }
    AnsiString UpperCase() const { return Self().Get().UpperCase(); }
    AnsiString LowerCase() const { return Self().Get().LowerCase(); }
    int ToInt() const { return Self().Get().ToInt(); }
    int ToIntDef(int def) const { return Self().Get().ToIntDef(def); }
    double ToDouble() const { return Self().Get().ToDouble(); }
    char operator[](int i) const { return Self().Get()[i]; }
private:
    // The cast is valid only while Derived inherits from TextReadOps<Derived>, as
    // Property<AnsiString> does through PropertyExtras.
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

template <class T>
class Property;

namespace vcl_detail {
template <class T> struct PropertyExtras {};
template <> struct PropertyExtras<AnsiString> : TextReadOps<Property<AnsiString>> {};
} // namespace vcl_detail

template <class T>
class Property : public vcl_detail::PropertyExtras<T> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Property() : value_() {}
    explicit Property(T initial) : value_(std::move(initial)) {}
    // Either function may be empty. With a getter alone, Set stores into value_, which Get does
    // not read, so an assignment leaves the visible value unchanged.
    Property(Getter g, Setter s) : get_(std::move(g)), set_(std::move(s)) {}
    Property(const Property&) = delete;

    // Returns by value, so changing the result does not change the property; a bound getter runs
    // again on each call.
    T Get() const { return get_ ? get_() : value_; }
    void Set(const T& v)
    {
        if (set_)
            set_(v);
        else
            value_ = v;
    }

    operator T() const { return Get(); }
    T operator()() const { return Get(); }
    Property& operator=(const T& v) { Set(v); return *this; }
    // Copies the value, never the binding.
    Property& operator=(const Property& o) { Set(o.Get()); return *this; }
    // Set properties take braces: `Font->Style = {fsBold}`, `BorderIcons = {}`.
    Property& operator=(std::initializer_list<typename vcl_detail::SetElement<T>::type> items)
    {
        Set(T(items));
        return *this;
    }
    // T and Property are excluded because this forwarding overload would otherwise be a better
    // match than the const-reference ones for non-const arguments. The explicit T(...) also admits
    // narrowing: 2.7 assigned to an int property stores 2.
    template <class U>
        requires(!std::is_same_v<std::decay_t<U>, T> && !std::is_same_v<std::decay_t<U>, Property>
                 && std::is_constructible_v<T, U>)
    Property& operator=(U&& v) { Set(T(std::forward<U>(v))); return *this; }

    // U comes from the operand, not from T: an int property holding 10, increased by 2.5, computes
    // 12.5 and stores 12.
    template <class U = T>
        requires std::is_arithmetic_v<U>
    Property& operator+=(U d) { Set(T(Get() + d)); return *this; }
    template <class U = T>
        requires std::is_arithmetic_v<U>
    Property& operator-=(U d) { Set(T(Get() - d)); return *this; }
    template <class U = T>
        requires std::is_integral_v<U>
    Property& operator++() { Set(T(Get() + 1)); return *this; }
    // Returns the old value as a plain T, since the property itself cannot be copied.
    template <class U = T>
        requires std::is_integral_v<U>
    T operator++(int) { T old = Get(); Set(T(old + 1)); return old; }
    template <class U = T>
        requires std::is_integral_v<U>
    Property& operator--() { Set(T(Get() - 1)); return *this; }

    // Pointer properties: `TreeView1->Selected->Text`.
    template <class U = T>
        requires std::is_pointer_v<U>
    U operator->() const { return Get(); }

    // Text properties: `Label1->Caption += " dB"`.
    template <class U>
        requires(!std::is_arithmetic_v<T> && requires(T a, U b) { a + b; })
    Property& operator+=(const U& d) { Set(T(Get() + d)); return *this; }

private:
    T value_;
    Getter get_;
    Setter set_;
};

// A small set of enumerators, written as a braced list:
// `BorderIcons = {biSystemMenu, biMinimize}`, `Style.Contains(fsBold)`.
template <class E>
class Set {
public:
    Set() = default;
    Set(std::initializer_list<E> items) { for (E e : items) bits_ |= Bit(e); }
    Set& operator<<(E e) { bits_ |= Bit(e); return *this; }
    // Removing an element that is not in the set changes nothing.
    Set& operator>>(E e) { bits_ &= ~Bit(e); return *this; }
    bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    bool Empty() const { return bits_ == 0; }
    friend bool operator==(const Set& a, const Set& b) { return a.bits_ == b.bits_; }
    friend Set operator+(Set a, const Set& b) { a.bits_ |= b.bits_; return a; }
    friend Set operator-(Set a, const Set& b) { a.bits_ &= ~b.bits_; return a; }
    friend Set operator*(Set a, const Set& b) { a.bits_ &= b.bits_; return a; }

private:
    // The enumerator's value is its bit position, so it must lie in 0 to 63; a larger shift is
    // undefined. Enumerators 0 and 2 together give 1 | 4 = 5. The ull literal is needed for
    // positions beyond the width of int.
    static unsigned long long Bit(E e) { return 1ull << static_cast<unsigned>(e); }
    unsigned long long bits_ = 0;
};
