#pragma once
// The results file beside a recording: "<recording name>.results.json", replaced as a whole
// (temporary file, sync, rename) so a reader never sees half of one and a crash keeps the old one.
#include <string>
#include <string_view>

namespace runora {

// "/track/Derby_3.xw3" gives "/track/Derby_3.results.json".
std::string results_file_path(const std::string& recording_path);

enum class ResultsFileWrite { Written, Unchanged, Failed };

struct ResultsFileOutcome {
  ResultsFileWrite write = ResultsFileWrite::Failed;
  int error = 0;  // errno of a failed write
};

// Writes `json` to the results file of the recording unless the file already holds exactly these
// bytes (opening a recording again does not touch its file).
ResultsFileOutcome write_results_file(const std::string& recording_path, std::string_view json);

}  // namespace runora
