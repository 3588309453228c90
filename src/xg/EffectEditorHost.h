#pragma once
// What the pieces of the effect definition editor (parameter lists, read from
// the instrument, tree of the other effects, check) need of the window that
// holds them: the selected effect type, the type list's own steps, the
// modified flag and the dialogs that live in other windows. The editor
// implements it; tests give their own.

class TEffectEditorHost {
public:
    virtual ~TEffectEditorHost() = default;

    // Raises the editor's Modified flag.
    virtual void SetModified() = 0;
    // The index of the selected type in the type list; -1 when none.
    virtual int SelectedType() const = 0;
    // Selects a type in the type list (-1: none) without running its click.
    virtual void SetSelectedType(int index) = 0;
    // The type click: type fields and the type parameter list refilled from
    // the selected type, both device value tables forgotten, status updated.
    virtual void TypeClick() = 0;
    // Refills the type list (and the "Default" choice) after the types changed.
    virtual void ShowEffect() = 0;
};
