#pragma once
// Two scratch folders standing in for the data folder and the program's
// folder, put back to what they were when the object goes.
#include "TestPaths.h"
#include "services/Func.h"

#include <string>

class ScratchDataFolders {
public:
    ScratchDataFolders() : savedDataFolder_(DataFolder)
    {
        DataFolder = data.folderText();
        SetExeFolderOverride(program.folderText());
    }
    ~ScratchDataFolders()
    {
        DataFolder = savedDataFolder_;
        SetExeFolderOverride("");
    }
    testpaths::TempDir data;
    testpaths::TempDir program;

private:
    std::string savedDataFolder_;
};
