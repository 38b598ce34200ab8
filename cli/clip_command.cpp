/*
 * Builds a ClipRequest from the parsed options and the song read for the page, then runs MakeClip.
 * MakeClip reports its progress through a callback that feeds a ProgressBar on err. Afterwards an
 * existing clip, or any other failure, becomes a single "lqxgen: ..." line in the given language.
 */
#include "cli/clip_command.h"

#include <chrono>

#include "cli/progress_bar.h"
#include "clip/make_clip.h"
#include "messages/message_catalog.h"

bool WriteClipOf(const std::string& document_path, const CliOptions& options, Language language,
                 std::ostream& err, const SongForPage& song, bool err_is_terminal) {
  ClipRequest request;
  request.document_path = document_path;
  // The request holds a pointer to the song's track, so song must stay alive until MakeClip
  // returns.
  request.track = &song.reading.track;
  request.sound_path = song.sound_path;
  request.clip_path = *options.clip;
  request.choose = options.choose;
  request.still = options.still;
  request.fps = options.fps;
  request.scale = options.scale;
  request.background = options.background;
  // An existing clip is replaced only with --force.
  request.replace = options.force;

  ProgressBar bar(err, err_is_terminal, options.quiet);
  const ClipOutcome outcome =
      MakeClip(request, [&bar](double done, double total) { bar.Update(done, total); });
  // The bar is finished before any message, so a failure line follows the bar on err.
  bar.Finish();
  // An existing clip is reported by its path and checked before the general failure, which is
  // reported through outcome.problem.
  if (outcome.exists) {
    err << "lqxgen: "
        << Message(language, "{file} exists (use --force to replace it)",
                   {{"file", request.clip_path}})
        << "\n";
    return false;
  }
  if (!outcome.written) {
    err << "lqxgen: " << RenderMadeText(language, outcome.problem) << "\n";
    return false;
  }
  return true;
}
