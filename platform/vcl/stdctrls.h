#pragma once
// Labels, buttons, edits, memos, combo boxes, check and radio buttons, group boxes.
#include "platform/vcl/controls.h"

class QString;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    // An auto-sized label fits its text; a right-aligned one keeps its right edge.
    Property<bool> AutoSize;
    Property<TAlignment> Alignment;
    Property<bool> WordWrap;
    Property<TTextLayout> Layout;
protected:
    void SetCaption(const AnsiString& s) override;
    void ApplyFont() override;
    void ApplyColor() override;
    void SetEnabledState(bool on) override;
    bool PassiveMouse() const override { return true; }
private:
    void Fit();
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool wordWrap_ = false;
    TTextLayout layout_ = tlTop;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    // Clicking sets the form's ModalResult to this value first (when nonzero).
    Property<TModalResult> ModalResult;
    Property<bool> Default;
    Property<bool> Cancel;
    void Click() override;
protected:
    bool ClickOnMouseUp() const override { return false; }
    void SetCaption(const AnsiString& s) override;
    int modalResult_ = 0;
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;
    // Setting Text in code fires OnChange and clears Modified; typing sets it.
    // MaxLength limits typing only, as on the platform; code may set more.
    Property<AnsiString> Text;
    Property<int> MaxLength;
    Property<bool> Modified;
    Property<bool> ReadOnly;
    Property<int> SelStart;
    Property<int> SelLength;
    Property<TAlignment> Alignment;
    void SelectAll();
    void Clear() { Text = ""; }
    TNotifyEvent OnChange;
protected:
    void SetCaption(const AnsiString& s) override { Text = s; }
    AnsiString GetCaption() const override { return Text; }
    bool ClickOnMouseUp() const override { return true; }
private:
    bool inCode_ = false;
    bool modified_ = false;
    int maxLength_ = 0;
    QString* lastText_ = nullptr;   // the text before the user's last edit
};

class TMemoLines;

// A memo's Lines: setting a line to a text that holds CR+LF splits it.
// MaxLength counts each line break as two characters (CR+LF).
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    TStrings* const Lines;
    Property<AnsiString> Text;        // lines joined by CR+LF
    Property<bool> ReadOnly;
    Property<TAlignment> Alignment;
    Property<TScrollStyle> ScrollBars;
    Property<int> MaxLength;
    Property<bool> WordWrap;
    Property<TBorderStyle> BorderStyle;
    Property<int> SelStart;
    Property<TPoint> CaretPos;        // x = column, y = line, from 0
    void Clear() { Text = ""; }
    // Fired by every change of the text, from the user or from code.
    TNotifyEvent OnChange;
    // Library side.
    void TextEdited();
private:
    friend class TMemoLines;
    int maxLength_ = 0;
    bool inCode_ = false;
    QString* lastGood_ = nullptr;   // the text before the user's last edit
    int lastCursor_ = 0;
    bool reverting_ = false;
};

// A drop-down list. Setting ItemIndex in code does not fire OnChange;
// choosing an item does.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    TStrings* const Items;
    Property<int> ItemIndex;          // -1 leaves the text empty
    Property<AnsiString> Text;
    Property<TComboBoxStyle> Style;
    Property<int> DropDownCount{8};
    Property<bool> Sorted{false};
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    // Library side: the items changed.
    void ItemsChanged();
};

// Setting Checked in code fires OnClick when the state changes.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    Property<bool> Checked;
    Property<TAlignment> Alignment;
protected:
    bool ClickOnMouseUp() const override { return false; }
    void SetCaption(const AnsiString& s) override;
private:
    bool checked_ = false;
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    Property<bool> Checked;
protected:
    bool ClickOnMouseUp() const override { return false; }
    void SetCaption(const AnsiString& s) override;
private:
    bool checked_ = false;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner);
protected:
    void SetCaption(const AnsiString& s) override;
    bool PassiveMouse() const override { return true; }
};
