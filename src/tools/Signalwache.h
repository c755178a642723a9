#pragma once

namespace glimmwarte {

/// Called first in `main`, before any thread starts: blocks SIGINT, SIGTERM and SIGHUP (those
/// not ignored by the caller, as under nohup) in every thread to come and takes them on one
/// thread of its own. There the temporary files are given up (`zieldateienAufgeben`), and the
/// signal is raised again with its default action, so that the calling shell sees it.
void signaleAbfangen();

} // namespace glimmwarte
