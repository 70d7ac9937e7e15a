// Sheet rows for the title templates of a template folder: one row per title, its frames taken
// at fractions of the title's total time.
#pragma once

#include <string>
#include <vector>

#include "engine/titles/TemplateStore.h"
#include "tools/lookbook/LookbookRows.h"

class CTitleRows : public ILookbookRows {
public:
    // Loads the folder's Template.xml and title folders, registering their fonts. GDI+ must be running.
    explicit CTitleRows(const std::wstring& templateFolder);

    int RowCount() const override { return static_cast<int>(m_titles.size()); }
    std::wstring RowLabel(int row) const override;
    std::wstring RowNote(int row) const override;
    bool RenderAt(int row, double fraction, CFrameCanvas& frame) override;

private:
    SC_Profile_Templates m_store;
    std::vector<const SC_Title_Profile*> m_titles;
};

// The fractions of the title sheet: 0, 25, 50 and 100 % of each title, as every title contact sheet.
std::vector<double> TitleSheetFractions();
