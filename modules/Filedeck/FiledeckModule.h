// The file-management module: its object answers IFileReader.
#pragma once

#include "modules/Filedeck/FileReader.h"
#include "modulekit/FeatureModule.h"

class CFiledeckModule final : public CFeatureModule {
public:
    explicit CFiledeckModule(IDebugOutput& debug) : m_reader(debug) {}

    IFileReader& Reader() { return m_reader; }

protected:
    HRESULT QueryFeature(REFIID iid, void** object) override
    {
        if (IsEqualGUID(iid, IID_IFileReader))
            return AnswerInterface<IFileReader>(&m_reader, object);
        return E_NOINTERFACE;
    }

private:
    CFileReader m_reader;
};
