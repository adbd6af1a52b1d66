// The real hwaddrinit program, run in a private root with its own network namespace: which MAC file it
// leaves behind (content, owner, mode) for each state of the factory partition and the older
// locations, what it logs, when it toggles wlan0, and that it never writes through a link.
#include <gtest/gtest.h>

#include <cctype>
#include <net/if.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "drawn_mac.h"
#include "private_root.h"

namespace hwaddrinit_test {
namespace {

constexpr char kMacFile[] = "/efs/wifi/.mac.info";
constexpr char kMacTemp[] = "/efs/wifi/.mac.info.tmp";
constexpr char kBackup[] = "/efs/wifi/.mac.cob";
constexpr char kRepository0[] = "/efs/imei/.nvmac.info";
constexpr char kRepository1[] = "/data/.nvmac.info";
constexpr char kRepository2[] = "/data/.mac.info";
constexpr char kRepository3[] = "/data/misc/wifi/.mac.info";
constexpr char kWifiVersion[] = "/data/.wifiver.info";

// Stands for a MAC file with a freshly drawn address ("00:12:36:" and three upper-case pairs).
constexpr char kRandomMac[] = "<random>";
// Stands for the log line that names the drawn bytes; filled in from the address found in the file.
constexpr char kRandomBytesLine[] = "<random bytes>";

struct Line {
  char priority;  // 'E' or 'I'
  std::string message;
};

const std::vector<Line> kNoWifiVersionTail = {{'E', "Check wifiver info file.."},
                                              {'E', "Can not access wifiver.info file"}};

std::string flagLine(int flags) {
  char text[32];
  std::snprintf(text, sizeof text, "flag : 0x%04x", static_cast<unsigned>(flags));
  return text;
}

// The capture file the program should have written, with the random-bytes line taken from `mac`.
std::string transcript(const std::vector<Line>& lines, const std::string& mac) {
  std::string out;
  for (const Line& line : lines) {
    std::string message = line.message;
    if (message == kRandomBytesLine) {
      std::string bytes = "?";
      if (mac.size() == 17) bytes = mac.substr(9, 2) + "." + mac.substr(12, 2) + "." + mac.substr(15, 2);
      for (char& c : bytes) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      message = "random Bytes are " + bytes;
    }
    out += std::string(1, line.priority) + "/hwaddrinit: " + message + "\n";
  }
  return out;
}

// Clears IFF_RUNNING in every "flag : 0x...." line. The kernel derives it from the link state, which it
// updates asynchronously after an interface comes up, so whether the program saw it is timing.
std::string withoutRunningFlag(std::string log) {
  const std::string prefix = "flag : 0x";
  for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
    const int flags = static_cast<int>(std::stoul(log.substr(at + prefix.size(), 4), nullptr, 16));
    log.replace(at, prefix.size() + 4, flagLine(flags & ~IFF_RUNNING));
  }
  return log;
}

std::vector<Line> concat(std::vector<Line> head, const std::vector<Line>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The MAC file holds `expected` (or a fresh random address), is a regular file given to the Wi-Fi
// service's owner and group with mode 0660, and no temporary file is left beside it.
void expectMacFile(const PrivateRoot& root, const std::string& expected) {
  ASSERT_TRUE(root.exists(kMacFile));
  const std::string content = root.readFile(kMacFile);
  if (expected == kRandomMac) {
    EXPECT_TRUE(isDrawnMac(content)) << content;
  } else {
    EXPECT_EQ(content, expected);
  }
  const struct stat st = root.lstat(kMacFile);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_uid, 1000u);
  EXPECT_EQ(st.st_gid, 1001u);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_FALSE(root.exists(kMacTemp));
}

class HwaddrinitProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for namespaces, chroot and chown";
  }
};

TEST_F(HwaddrinitProgram, ChecksOrCreatesTheMacFileFromEachSourceInOrder) {
  struct File {
    const char* path;
    const char* content;
  };
  struct Scenario {
    const char* name;
    std::vector<File> files;
    std::vector<Line> log;  // before the firmware check, which finds no version file here
    std::string mac;        // expected MAC file afterwards; empty: no MAC file
    bool efsWifiMissing = false;
    const char* unopenable = nullptr;  // a path that exists but cannot be opened
  };
  const Scenario scenarios[] = {
      {"no MAC file and no source: random address",
       {},
       {{'E', "Trying to create factory mac file"},
        {'I', "There are no previous repository"},
        {'E', "WIFI MAC is invalid"},
        {'I', kRandomBytesLine}},
       kRandomMac},
      {"valid upper-case file is kept",
       {{kMacFile, "AA:BB:CC:DD:EE:FF"}, {kBackup, "02:11:22:33:44:55"}},
       {{'I', "WIFI MAC is valid"}},
       "AA:BB:CC:DD:EE:FF"},
      {"valid file with a line end is kept as it is",
       {{kMacFile, "aa:bb:cc:dd:ee:ff\n"}},
       {{'I', "WIFI MAC is valid"}},
       "aa:bb:cc:dd:ee:ff\n"},
      {"old prefix 00:12:34 is replaced from the backup",
       {{kMacFile, "00:12:34:56:78:9A"},
        {kBackup, "02:11:22:33:44:55"},
        {kRepository1, "11:22:33:44:55:66"}},
       {{'E', "It's old mac prefix!!\n"},
        {'E', "Trying to create factory mac file"},
        {'I', "get MAC from backup file"},
        {'I', "WIFI MAC is valid"}},
       "02:11:22:33:44:55"},
      {"old prefix 00:12:35 is replaced from repository 0",
       {{kMacFile, "00:12:35:01:02:03"},
        {kRepository0, "0a:1b:2c:3d:4e:5f"},
        {kRepository1, "11:22:33:44:55:66"}},
       {{'E', "It's old mac prefix!!\n"},
        {'E', "Trying to create factory mac file"},
        {'I', "MAC from previous repository[0]"},
        {'I', "WIFI MAC is valid"}},
       "0a:1b:2c:3d:4e:5f"},
      {"all-zero address is replaced from the first repository that exists",
       {{kMacFile, "00:00:00:00:00:00"},
        {kRepository1, "11:22:33:44:55:66"},
        {kRepository3, "66:55:44:33:22:11"}},
       {{'E', "It's NULL MAC!!"},
        {'E', "Trying to create factory mac file"},
        {'I', "MAC from previous repository[1]"},
        {'I', "WIFI MAC is valid"}},
       "11:22:33:44:55:66"},
      {"factory placeholder is replaced by a random address",
       {{kMacFile, "00:12:34:00:0D:EF"}},
       {{'E', "It's not COB MAC!!"},
        {'E', "Trying to create factory mac file"},
        {'I', "There are no previous repository"},
        {'E', "WIFI MAC is invalid"},
        {'I', kRandomBytesLine}},
       kRandomMac},
      // Longer than an address: nothing of the old text may survive behind the new one.
      {"unreadable text is replaced from repository 3",
       {{kMacFile, "this is not a mac address"}, {kRepository3, "de:ad:be:ef:00:01"}},
       {{'E', "WIFI MAC is invalid"},
        {'E', "Trying to create factory mac file"},
        {'I', "MAC from previous repository[3]"},
        {'I', "WIFI MAC is valid"}},
       "de:ad:be:ef:00:01"},
      {"the backup is used before every repository",
       {{kBackup, "02:00:00:00:00:01"},
        {kRepository0, "0a:1b:2c:3d:4e:5f"},
        {kRepository2, "22:22:22:22:22:22"}},
       {{'E', "Trying to create factory mac file"},
        {'I', "get MAC from backup file"},
        {'I', "WIFI MAC is valid"}},
       "02:00:00:00:00:01"},
      {"an invalid backup gives a random address without trying the repositories",
       {{kBackup, "00:12:35:00:00:01"}, {kRepository1, "11:22:33:44:55:66"}},
       {{'E', "Trying to create factory mac file"},
        {'I', "get MAC from backup file"},
        {'E', "It's old mac prefix!!\n"},
        {'I', kRandomBytesLine}},
       kRandomMac},
      {"repository 2 exists but cannot be opened: random, repository 3 not tried",
       {{kRepository3, "66:55:44:33:22:11"}},
       {{'E', "Trying to create factory mac file"},
        {'E', "Couldn't get data from repository"},
        {'E', "WIFI MAC is invalid"},
        {'I', kRandomBytesLine}},
       kRandomMac,
       false,
       kRepository2},
      {"backup exists but cannot be opened: random, repositories not tried",
       {{kRepository0, "0a:1b:2c:3d:4e:5f"}},
       {{'E', "Trying to create factory mac file"},
        {'E', "Couldn't get data from backup file"},
        {'E', "WIFI MAC is invalid"},
        {'I', kRandomBytesLine}},
       kRandomMac,
       false,
       kBackup},
      {"a short text from a repository gives a random address",
       {{kRepository1, "12:34:56"}},
       {{'E', "Trying to create factory mac file"},
        {'I', "MAC from previous repository[1]"},
        {'E', "WIFI MAC is invalid"},
        {'I', kRandomBytesLine}},
       kRandomMac},
      {"factory partition not mounted: waits, then creates nothing",
       {{kRepository1, "11:22:33:44:55:66"}},
       {{'E', "factory file system is not ready yet"}, {'E', "Trying to create factory mac file"}},
       "",
       true},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    PrivateRoot root;
    if (!scenario.efsWifiMissing) root.makeDir("/efs/wifi");
    for (const File& file : scenario.files) root.writeFile(file.path, file.content);
    if (scenario.unopenable != nullptr) root.makeSocket(scenario.unopenable);

    const RunResult result = root.run();

    EXPECT_TRUE(WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0) << result.waitStatus;
    if (scenario.mac.empty()) {
      EXPECT_FALSE(root.exists(kMacFile));
    } else {
      expectMacFile(root, scenario.mac);
    }
    const std::string mac = root.exists(kMacFile) ? root.readFile(kMacFile) : "";
    EXPECT_EQ(result.log, transcript(concat(scenario.log, kNoWifiVersionTail), mac));
    EXPECT_TRUE(result.wlan0Up.empty());
  }
}

TEST_F(HwaddrinitProgram, TogglesWlan0OnlyWhenTheFirmwareVersionFileIsEmpty) {
  // A tap interface starts with IFF_BROADCAST | IFF_MULTICAST.
  const int downFlags = IFF_BROADCAST | IFF_MULTICAST;
  const std::vector<Line> toggled = {
      {'E', "Check wifiver info file.."},
      {'I', "There is no data on wifiver.info file, reload mfg firmware."},
      {'E', flagLine(downFlags)},
      {'I', "wlan0 interface is successfully up"},
      {'E', "Unload mac driver\n"},
      {'E', flagLine(downFlags | IFF_UP)}};
  struct Scenario {
    const char* name;
    const char* wifiVersion;  // nullptr: no file
    bool withWlan0;
    std::vector<Line> log;  // after the MAC check
    std::vector<bool> wlan0Up;
  };
  const Scenario scenarios[] = {
      {"one byte: up, then down", "\n", true, toggled, {true, false}},
      {"empty: up, then down", "", true, toggled, {true, false}},
      {"two bytes: firmware already known",
       "1\n",
       true,
       {{'E', "Check wifiver info file.."}, {'E', "Do not need to load firmware."}},
       {}},
      {"no version file", nullptr, true, kNoWifiVersionTail, {}},
      {"no wlan0: both steps fail and the run still succeeds",
       "\n",
       false,
       {{'E', "Check wifiver info file.."},
        {'I', "There is no data on wifiver.info file, reload mfg firmware."},
        {'E', "load_mac_driver: ioctl(ioctl_sock, SIOCGIFFLAGS, &ifr)"},
        {'E', "Unload mac driver\n"},
        {'E', "unload_mac_driver: ioctl(ioctl_sock, SIOCGIFFLAGS, &ifr)"}},
       {}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    PrivateRoot root;
    root.writeFile(kMacFile, "02:11:22:33:44:55");
    if (scenario.wifiVersion != nullptr) root.writeFile(kWifiVersion, scenario.wifiVersion);

    RunOptions options;
    options.withWlan0 = scenario.withWlan0;
    const RunResult result = root.run(options);

    EXPECT_TRUE(WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0) << result.waitStatus;
    EXPECT_EQ(withoutRunningFlag(result.log),
              transcript(concat({{'I', "WIFI MAC is valid"}}, scenario.log), ""));
    EXPECT_EQ(result.wlan0Up, scenario.wlan0Up);
  }
}

// A link planted where the MAC file or its temporary file goes must be replaced, never written through:
// the program runs as root and would otherwise overwrite or re-own any file the link names.
TEST_F(HwaddrinitProgram, NeverWritesThroughALink) {
  struct Scenario {
    const char* name;
    const char* linkAt;
    std::vector<Line> log;
  };
  const Scenario scenarios[] = {
      {"MAC file is a link to a file holding a valid address",
       kMacFile,
       {{'E', "Can not access mac file"},
        {'E', "Trying to create factory mac file"},
        {'I', "get MAC from backup file"},
        {'I', "WIFI MAC is valid"}}},
      {"temporary name is a link",
       kMacTemp,
       {{'E', "Trying to create factory mac file"},
        {'I', "get MAC from backup file"},
        {'I', "WIFI MAC is valid"}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    PrivateRoot root;
    root.writeFile("/data/victim", "aa:bb:cc:dd:ee:01", 0644);
    root.writeFile(kBackup, "02:11:22:33:44:55");
    root.symlink("/data/victim", scenario.linkAt);

    const RunResult result = root.run();

    EXPECT_TRUE(WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0) << result.waitStatus;
    EXPECT_EQ(result.log, transcript(concat(scenario.log, kNoWifiVersionTail), ""));
    expectMacFile(root, "02:11:22:33:44:55");
    EXPECT_EQ(root.readFile("/data/victim"), "aa:bb:cc:dd:ee:01");
    const struct stat victim = root.lstat("/data/victim");
    EXPECT_EQ(victim.st_uid, 0u);
    EXPECT_EQ(victim.st_mode & 07777, 0644u);
  }
}

TEST_F(HwaddrinitProgram, OwnerThatCannotBeSetLeavesTheMacFileAsItWas) {
  std::string why;
  if (!userNamespacesAllowed(&why)) GTEST_SKIP() << why;
  struct Scenario {
    const char* name;
    const char* before;  // nullptr: no MAC file
    std::vector<Line> log;
  };
  const Scenario scenarios[] = {
      {"no MAC file: none is created",
       nullptr,
       {{'E', "Trying to create factory mac file"}, {'E', "create_efs_mac: couldn't change file owner"}}},
      {"invalid MAC file: left unchanged",
       "00:00:00:00:00:00",
       {{'E', "It's NULL MAC!!"},
        {'E', "Trying to create factory mac file"},
        {'E', "create_efs_mac: couldn't change file owner"}}},
      {"valid MAC file: kept",
       "02:11:22:33:44:55",
       {{'I', "WIFI MAC is valid"}, {'E', "check_efs_mac: couldn't change file owner"}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    PrivateRoot root;
    root.makeDir("/efs/wifi");
    root.writeFile(kBackup, "02:11:22:33:44:55");
    if (scenario.before != nullptr) root.writeFile(kMacFile, scenario.before, 0644);

    RunOptions options;
    options.ownerUnmapped = true;
    const RunResult result = root.run(options);

    EXPECT_TRUE(WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0) << result.waitStatus;
    EXPECT_EQ(result.log, transcript(concat(scenario.log, kNoWifiVersionTail), ""));
    EXPECT_FALSE(root.exists(kMacTemp));
    if (scenario.before == nullptr) {
      EXPECT_FALSE(root.exists(kMacFile));
    } else {
      EXPECT_EQ(root.readFile(kMacFile), scenario.before);
      EXPECT_EQ(root.lstat(kMacFile).st_mode & 07777, 0644u);
    }
  }
}

// A MAC file that cannot be replaced (here a directory in its place) is reported, and the new address
// does not linger under its temporary name.
TEST_F(HwaddrinitProgram, MacFileThatCannotBeReplacedIsReported) {
  PrivateRoot root;
  root.makeDir(kMacFile);
  root.writeFile(kBackup, "02:11:22:33:44:55");

  const RunResult result = root.run();

  EXPECT_TRUE(WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0) << result.waitStatus;
  // Reading a directory fails, which leaves the text empty.
  EXPECT_EQ(result.log, transcript(concat({{'E', "WIFI MAC is invalid"},
                                           {'E', "Trying to create factory mac file"},
                                           {'I', "get MAC from backup file"},
                                           {'I', "WIFI MAC is valid"},
                                           {'E', "create_efs_mac: couldn't replace mac file"}},
                                          kNoWifiVersionTail),
                                   ""));
  EXPECT_TRUE(S_ISDIR(root.lstat(kMacFile).st_mode));
  EXPECT_FALSE(root.exists(kMacTemp));
}

}  // namespace
}  // namespace hwaddrinit_test
