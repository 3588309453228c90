#pragma once
// Holds a dialog in its global pointer while it is shown.
template <typename Form>
class TShownAs {
public:
    TShownAs(Form*& global, Form& form) : global_(global) { global_ = &form; }
    ~TShownAs() { global_ = nullptr; }
    TShownAs(const TShownAs&) = delete;
    TShownAs& operator=(const TShownAs&) = delete;

private:
    Form*& global_;
};
