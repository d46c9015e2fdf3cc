/*
 * Starts a program as a child process with fork and exec, waits for it and turns its end into a
 * plain result. Normal runs send both output streams to temporary files, which are read back only
 * after the child has ended, then deleted along with the run's private data folder. The kill drill
 * shares the argument building but discards output and reports only whether its own signal ended
 * the child.
 */
#include "tests/e2e/RunGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace Testing {

namespace {
// Reads from the current file offset to the end; a read error also ends the loop and yields what
// was gathered so far.
std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}
// The executable and the arguments, as execv takes them (pointing into `argv`).
std::vector<std::string> CommandOf(const std::string& program,
                                   const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}
// The pointers refer to the strings inside `argv`, so that vector must outlive the result and stay
// unmodified. The closing null is how exec finds the end of the list.
std::vector<char*> RawArgv(std::vector<std::string>& argv) {
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    return raw;
}
}  // namespace

bool RunGameKilledAfter(const std::vector<std::string>& arguments,
                        std::chrono::microseconds delay) {
    std::vector<std::string> argv = CommandOf(STICKFLING_BINARY, arguments);
    std::vector<char*> raw = RawArgv(argv);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv(raw[0], raw.data());
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    // A child that has already ended stays a zombie until waitpid, so the pid cannot have been
    // reused and its original exit status is kept.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

GameRun RunGame(const std::vector<std::string>& arguments) {
    return RunProgram(STICKFLING_BINARY, arguments);
}

GameRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingDir) {
    // Output goes to temporary files rather than pipes, so a chatty run can never block.
    char outName[] = "/tmp/stickfling-out-XXXXXX";
    char errName[] = "/tmp/stickfling-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    if (outFd < 0 || errFd < 0)
        throw std::runtime_error("mkstemp failed");

    std::vector<std::string> argv = CommandOf(program, arguments);
    std::vector<char*> raw = RawArgv(argv);

    // Runs never touch the tester's own saves: without --save-dir they go to a fresh folder.
    char saveName[] = "/tmp/stickfling-save-XXXXXX";
    if (mkdtemp(saveName) == nullptr)
        throw std::runtime_error("mkdtemp failed");

    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", saveName, 1);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        // The directory changes before exec, so a relative program path containing a slash is
        // resolved against `workingDir`.
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0)
            _exit(126);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    GameRun run;
    int status = 0;
    waitpid(pid, &status, 0);
    // Follows the shell convention: an exit code is passed through, while death by signal adds
    // 128, so SIGKILL (9) gives 137.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The child's descriptors share their file offset with these, so after its writes the offset
    // stands at the end and must be rewound.
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    run.out = Drain(outFd);
    run.err = Drain(errFd);
    close(outFd);
    close(errFd);
    unlink(outName);
    unlink(errName);
    std::filesystem::remove_all(saveName);
    return run;
}

}  // namespace Testing
