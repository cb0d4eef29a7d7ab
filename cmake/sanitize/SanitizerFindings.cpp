// Built into sanitized builds only. Every process that a sanitizer ends (a memory fault,
// undefined behaviour, a leak at exit) leaves a file named by its process id in the folder that
// LORVENDALE_SANITIZER_FINDINGS names, so that a finding in a program a test started fails the
// run even when the test reads that program's output itself.
#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

void appendNumber(char* text, size_t size, long number)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && count < int(sizeof digits));
    size_t at = strlen(text);
    while (count > 0 && at + 1 < size)
        text[at++] = digits[--count];
    text[at] = '\0';
}

char findingPath[4096];

// Runs inside the sanitizer's ending: system calls only.
void noteFinding()
{
    if (findingPath[0] == '\0')
        return;
    char path[sizeof findingPath + 24];
    strcpy(path, findingPath);
    appendNumber(path, sizeof path, long(getpid()));
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\n';
        [[maybe_unused]] const ssize_t written = write(file, program, size_t(length) + 1);
    }
    close(file);
}

int threadsOfThisProcess()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
    return count;
}

// Qt ends its threads detached: waiting for a thread object returns before the thread itself
// has left the kernel, so threads ended during the exit can still be on their way out when the
// leak check stops the world and reads their stacks, which its tracer does not survive now and
// then on a loaded machine ("Tracer caught signal 11"). The threads that end are let go first:
// the wait lasts until this thread is alone or the count has stood still for a tenth of a
// second (threads that live on, such as a library's worker), three seconds at most.
void letEndingThreadsGo()
{
    constexpr timespec step{0, 10 * 1000 * 1000};
    constexpr int stillSteps = 10;
    constexpr int mostSteps = 300;
    int count = threadsOfThisProcess();
    int still = 0;
    for (int steps = 0; count > 1 && still < stillSteps && steps < mostSteps; ++steps) {
        nanosleep(&step, nullptr);
        const int now = threadsOfThisProcess();
        still = now == count ? still + 1 : 0;
        count = now;
    }
}

[[maybe_unused]] const bool registered = [] {
    const char* folder = std::getenv("LORVENDALE_SANITIZER_FINDINGS");
    if (!folder || strlen(folder) + 2 >= sizeof findingPath)
        return false;
    strcpy(findingPath, folder);
    strcat(findingPath, "/");
    __sanitizer_set_death_callback(noteFinding);
    return true;
}();

} // namespace

// The leak check asks this right before it stops the world at the exit; it never turns the
// check off.
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off()
{
    letEndingThreadsGo();
    return 0;
}
