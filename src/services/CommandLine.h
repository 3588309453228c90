#pragma once
// The file named on the command line. A desktop that hands the program a
// path with blanks in it unquoted splits it into several parameters; they
// are joined again here.
#include <functional>
#include <string>
#include <vector>

struct COMMAND_LINE_FILE {
    std::string FileName;  // empty when no prefix of the parameters names a file
    int LastIndex = -1;    // index of the last parameter the name took
    bool Batch = false;    // the parameter after the name is "br" (letter case counts)
    // "br" came among the parameters although no file was found: a batch
    // run that has nothing to convert.
    bool BatchWithoutFile = false;
    // No prefix names a file: the parameters joined, the name of what
    // could not be opened (a file that is not there, a folder). Empty when
    // nothing was named: no parameters, or the data folder option first.
    std::string Unopened;
};

// Joins the parameters from the first on with one blank between them and
// stops at the first join that names an existing file (exists() decides;
// the file system's when unset). The join starts at the first parameter
// even when it is an option such as "-path", so such a command line opens
// nothing, and names nothing as unopened either.
COMMAND_LINE_FILE FindCommandLineFile(const std::vector<std::string>& args,
                                      const std::function<bool(const std::string&)>& exists = {});
