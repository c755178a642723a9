#pragma once

#include <functional>

namespace glimmwarte {

using Aufgabe = std::function<void()>;
/// Queues a task for the main thread. The application posts into its event loop; tests and tools
/// use a `Postfach` that they drain themselves.
using Poster = std::function<void(Aufgabe)>;

} // namespace glimmwarte
