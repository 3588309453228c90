#include "services/CommandLine.h"

#include "services/File.h"
#include "services/Func.h"

#include <algorithm>

namespace {

const char* const kBatchParameter = "br";

}  // namespace

COMMAND_LINE_FILE FindCommandLineFile(const std::vector<std::string>& args,
                                      const std::function<bool(const std::string&)>& exists)
{
    COMMAND_LINE_FILE result;
    std::string joined;
    for (size_t i = 0; i < args.size(); ++i) {
        joined += args[i];
        bool found = exists ? exists(joined) : FileExists(joined);
        if (found) {
            result.FileName = joined;
            result.LastIndex = static_cast<int>(i);
            result.Batch = i + 1 < args.size() && args[i + 1] == kBatchParameter;
            return result;
        }
        joined += ' ';
    }
    result.BatchWithoutFile = std::find(args.begin(), args.end(), kBatchParameter) != args.end();
    if (!args.empty() && !IsDataFolderOption(args.front())) {
        joined.pop_back();  // the blank after the last parameter
        result.Unopened = joined;
    }
    return result;
}
