#ifndef KESDOL_TESTING_SAMPLE_BULLETINS_H_
#define KESDOL_TESTING_SAMPLE_BULLETINS_H_

#include <string>
#include <vector>

namespace kesdol::testing {

// The bulletins that the sample board of examples/ names in its kesdol.cfg.
inline constexpr const char* kSampleMonoBulletin = "topusers.bbs";
inline constexpr const char* kSampleAnsiBulletin = "topusers.ans";

// Copies the sample board into `directory` and runs kesdol there, which leaves the board's two
// bulletins beside its files; a failed run fails the test.
void WriteSampleBulletins(const std::string& directory);

// The lines of a bulletin without their CR LF, as code-page-437 bytes.
std::vector<std::string> BulletinLines(const std::string& bytes);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_SAMPLE_BULLETINS_H_
