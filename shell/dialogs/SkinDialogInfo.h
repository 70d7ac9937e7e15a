// The dialogs of the user-interface module: the skinned dialog base plus short forms over the
// executive and the copying of label texts into the command table.
#pragma once

#include <string>

#include "shell/dialogs/SkinDialogEx.h"

// Short forms over the dialog's executive, fetched from the view block at first use.
class CDialogCmdExecT {
public:
    void SetExecutive(ICommandExecutive* executive) { m_executive = executive; }
    ICommandExecutive* Executive() const { return m_executive; }

    std::wstring& GetControlText(std::wstring& out, const wchar_t* name)
    {
        if (m_executive)
            m_executive->GetText(out, name);
        return out;
    }
    INT_PTR GetControlValue(const wchar_t* name) { return m_executive ? m_executive->GetValue(name, 0) : -1; }

private:
    ICommandExecutive* m_executive = nullptr;
};

template <class Base, class Module>
class CSkinDialogInfo : public Base, public CDialogCmdExecT {
public:
    using Base::Base;

    // Without notice, then a refresh of the name.
    void EnableControl(const wchar_t* name, int state)
    {
        if (!Executive())
            SetExecutive(this->GetViewBlock().executive);
        if (!Executive())
            return;
        Executive()->SetEnabled(name, state, FALSE);
        this->UpdateUI(name);
    }

    void ReloadSkin(const std::wstring& section) override
    {
        Base::ReloadSkin(section);
        if (ICommandExecutive* executive = this->GetViewBlock().executive)
            for (const auto& label : this->GetLabels())
                if (label->window)
                    executive->SetText(label->name.c_str(), label->window->GetWindowText().c_str(), FALSE);
        this->UpdateUI(L"");
    }

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = Base::OnInitDialog();
        SetExecutive(this->GetViewBlock().executive);
        SyncLabelTexts();
        return result;
    }

    // Each label's skin text (translated) becomes its command's text.
    void SyncLabelTexts()
    {
        ICommandExecutive* executive = this->GetViewBlock().executive;
        if (!executive)
            return;
        for (const auto& label : this->GetLabels()) {
            if (!label->window)
                continue;
            const std::wstring text = label->window->GetWindowText();
            executive->SetText(label->name.c_str(), L"", FALSE);
            this->UpdateUI(label->name.c_str());
            executive->SetText(label->name.c_str(), text.c_str(), FALSE);
            this->UpdateUI(label->name.c_str());
        }
    }
};

class CMorviAppModuleUIMain;
using CSkinDialogInfoEx = CSkinDialogInfo<CSkinDialogEx, CMorviAppModuleUIMain>;
