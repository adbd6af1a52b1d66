// The real hwaddrinit program, run in a private root with its own network namespace: which MAC file it
// leaves behind (content, owner, mode) for each state of the factory partition and the older
// locations, what it logs, when it toggles wlan0, and that it never writes through a link.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <net/if.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "drawn_mac.h"
#include "private_root.h"

namespace hwaddrinit_test {
namespace {

constexpr char kMacFile[] = "/efs/wifi/.mac.info";
// Names of the program's temporary files, as a run cut off before its rename leaves them.
constexpr char kLeftover1[] = "/efs/wifi/.mac.info.tmp.Ab12Cd";
constexpr char kLeftover2[] = "/efs/wifi/.mac.info.tmp.zzzzzz";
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

// What the MAC file holds when it is a regular file, for the random-bytes log line.
std::string macFileText(const PrivateRoot& root) {
  return root.exists(kMacFile) && S_ISREG(root.lstat(kMacFile).st_mode) ? root.readFile(kMacFile) : "";
}

// The MAC file holds `expected` (or a fresh random address) and is a regular file of one link given
// to the Wi-Fi service's owner and group with mode 0660.
void expectMacFile(const PrivateRoot& root, const std::string& expected) {
  ASSERT_TRUE(root.exists(kMacFile));
  ASSERT_TRUE(S_ISREG(root.lstat(kMacFile).st_mode));
  const std::string content = root.readFile(kMacFile);
  if (expected == kRandomMac) {
    EXPECT_TRUE(isDrawnMac(content)) << content;
  } else {
    EXPECT_EQ(content, expected);
  }
  const struct stat st = root.lstat(kMacFile);
  EXPECT_EQ(st.st_uid, 1000u);
  EXPECT_EQ(st.st_gid, 1001u);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(st.st_nlink, 1u);
}

// A run that exited by itself, within the watchdog's time, with status 0.
void expectCleanExit(const RunResult& result) {
  EXPECT_FALSE(result.timedOut) << "killed by the watchdog";
  EXPECT_TRUE(WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0) << result.waitStatus;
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
       {{'E', "factory file system is not ready yet"},
        {'E', "Trying to create factory mac file"},
        {'E', "create_efs_mac: couldn't create temporary mac file"}},
       "",
       true},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    PrivateRoot root;
    if (!scenario.efsWifiMissing) root.makeDir("/efs/wifi");
    for (const File& file : scenario.files) root.writeFile(file.path, file.content);
    if (scenario.unopenable != nullptr) root.makeSocket(scenario.unopenable);
    const auto before = root.snapshot();

    const RunResult result = root.run();

    expectCleanExit(result);
    EXPECT_EQ(changesOutside(before, root.snapshot(), {kMacFile}), "");
    if (scenario.mac.empty()) {
      EXPECT_FALSE(root.exists(kMacFile));
    } else {
      expectMacFile(root, scenario.mac);
    }
    const std::string mac = macFileText(root);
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

    expectCleanExit(result);
    EXPECT_EQ(withoutRunningFlag(result.log),
              transcript(concat({{'I', "WIFI MAC is valid"}}, scenario.log), ""));
    EXPECT_EQ(result.wlan0Up, scenario.wlan0Up);
  }
}

// A link planted where the MAC file or a temporary file goes must be replaced or left, never written
// through: the program runs as root and would otherwise overwrite or re-own any file the link names.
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
      {"a temporary name is a link",
       kLeftover1,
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
    const auto before = root.snapshot();

    const RunResult result = root.run();

    expectCleanExit(result);
    EXPECT_EQ(result.log, transcript(concat(scenario.log, kNoWifiVersionTail), ""));
    expectMacFile(root, "02:11:22:33:44:55");
    // The victim keeps its owner, mode and bytes; a link at a temporary name is left as it was.
    EXPECT_EQ(changesOutside(before, root.snapshot(), {kMacFile}), "");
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
    const auto before = root.snapshot();

    RunOptions options;
    options.ownerUnmapped = true;
    const RunResult result = root.run(options);

    expectCleanExit(result);
    EXPECT_EQ(result.log, transcript(concat(scenario.log, kNoWifiVersionTail), ""));
    // Neither a MAC file nor a temporary one appears, and an existing one keeps bytes, owner and mode.
    EXPECT_EQ(changesOutside(before, root.snapshot(), {}), "");
  }
}

// A MAC file that cannot be replaced (here a directory in its place) is reported, and the new address
// does not linger under its temporary name.
TEST_F(HwaddrinitProgram, MacFileThatCannotBeReplacedIsReported) {
  PrivateRoot root;
  root.makeDir(kMacFile);
  root.writeFile(kBackup, "02:11:22:33:44:55");
  const auto before = root.snapshot();

  const RunResult result = root.run();

  expectCleanExit(result);
  EXPECT_EQ(result.log, transcript(concat({{'E', "Can not access mac file"},
                                           {'E', "Trying to create factory mac file"},
                                           {'I', "get MAC from backup file"},
                                           {'I', "WIFI MAC is valid"},
                                           {'E', "create_efs_mac: couldn't replace mac file"}},
                                          kNoWifiVersionTail),
                                   ""));
  EXPECT_EQ(changesOutside(before, root.snapshot(), {}), "");
}

// A file of valid address that the check keeps as it is: already given to the Wi-Fi service.
void plantKeptMacFile(const PrivateRoot& root) {
  root.writeFile(kMacFile, "02:11:22:33:44:55", 0660);
  root.chown(kMacFile, 1000, 1001);
}

// Hostile states of the partition and the input files: what a process able to write there could plant
// for the program, which runs as root, to block on, write through or re-own. Each row gives the
// program's whole transcript and the only files that may differ afterwards; everything else keeps its
// type, owner, mode, inode and bytes.
TEST_F(HwaddrinitProgram, HostileFilesAreRefusedOrHandledWithoutTouchingOtherFiles) {
  const std::vector<Line> fromBackup = {{'E', "Trying to create factory mac file"},
                                        {'I', "get MAC from backup file"},
                                        {'I', "WIFI MAC is valid"}};
  const std::vector<Line> randomAfterRefusal = {{'E', "WIFI MAC is invalid"}, {'I', kRandomBytesLine}};
  constexpr char kBackupMac[] = "02:00:00:00:00:01";
  constexpr char kPartitionFile[] = "/efs/imei/.key";
  struct Row {
    const char* name;
    std::function<void(const PrivateRoot&)> plant;
    std::vector<Line> log;               // the whole transcript
    std::vector<std::string> changed;    // files that may change (or appear)
    std::vector<std::string> removed;    // files that must be gone
    std::string mac = "";                // the MAC file expected afterwards; empty: as planted
    bool lockLeftover1 = false;          // held by a "running instance" (the test) during the run
  };
  const Row rows[] = {
      {"folders at the earlier fixed temporary name and at a drawn one: the new file is made beside them",
       [&](const PrivateRoot& root) {
         root.writeFile(kBackup, kBackupMac);
         root.makeDir("/efs/wifi/.mac.info.tmp");
         root.makeDir(kLeftover2);
       },
       concat(fromBackup, kNoWifiVersionTail),
       {kMacFile},
       {},
       kBackupMac},
      {"temporary files of cut-off runs are removed; similar names that are not ours are kept",
       [&](const PrivateRoot& root) {
         plantKeptMacFile(root);
         root.writeFile(kLeftover1, "02:11:22:33:44:55", 0600);
         root.writeFile(kLeftover2, "", 0660);
         for (const char* other : {"/efs/wifi/.mac.info.tmp", "/efs/wifi/.mac.info.tmp.short",
                                   "/efs/wifi/.mac.info.tmp.Ab12Cd7", "/efs/wifi/.mac.info.tmp.Ab-2Cd",
                                   "/efs/wifi/.mac.info.Ab12Cd"})
           root.writeFile(other, "kept");
       },
       concat({{'I', "WIFI MAC is valid"}}, kNoWifiVersionTail),
       {},
       {kLeftover1, kLeftover2}},
      {"a FIFO and a folder at drawn temporary names are left, and not waited on",
       [&](const PrivateRoot& root) {
         root.writeFile(kBackup, kBackupMac);
         root.makeFifo(kLeftover1);
         root.makeDir(kLeftover2);
       },
       concat(fromBackup, kNoWifiVersionTail),
       {kMacFile},
       {},
       kBackupMac},
      {"a temporary file that a running instance holds is left to it",
       [&](const PrivateRoot& root) {
         plantKeptMacFile(root);
         root.writeFile(kLeftover1, "02:11:22:33", 0600);
       },
       concat({{'I', "WIFI MAC is valid"}}, kNoWifiVersionTail),
       {},
       {},
       "",
       true},
      {"MAC file hard-linked to a partition file of valid address: kept, the other file not re-owned",
       [&](const PrivateRoot& root) {
         root.writeFile(kPartitionFile, "0a:1b:2c:3d:4e:5f", 0600);
         root.hardLink(kPartitionFile, kMacFile);
       },
       concat({{'I', "WIFI MAC is valid"},
               {'E', "check_efs_mac: mac file has 2 links, owner and mode left as they are"}},
              kNoWifiVersionTail),
       {},
       {}},
      {"MAC file hard-linked to a partition file of invalid address: a new file takes the name",
       [&](const PrivateRoot& root) {
         root.writeFile(kBackup, kBackupMac);
         root.writeFile(kPartitionFile, "00:00:00:00:00:00", 0600);
         root.hardLink(kPartitionFile, kMacFile);
       },
       concat(concat({{'E', "It's NULL MAC!!"}}, fromBackup), kNoWifiVersionTail),
       {kMacFile},
       {},
       kBackupMac},
      {"FIFO at the MAC file: refused as unreadable, replaced",
       [&](const PrivateRoot& root) {
         root.writeFile(kBackup, kBackupMac);
         root.makeFifo(kMacFile);
       },
       concat(concat({{'E', "Can not access mac file"}}, fromBackup), kNoWifiVersionTail),
       {kMacFile},
       {},
       kBackupMac},
      {"FIFO at the backup: refused as unreadable, a random address, the repositories not tried",
       [&](const PrivateRoot& root) {
         root.makeDir("/efs/wifi");
         root.makeFifo(kBackup);
         root.writeFile(kRepository0, "0a:1b:2c:3d:4e:5f");
       },
       concat(concat({{'E', "Trying to create factory mac file"}, {'E', "Couldn't get data from backup file"}},
                     randomAfterRefusal),
              kNoWifiVersionTail),
       {kMacFile},
       {},
       kRandomMac},
      {"FIFO at previous location 1: refused as unreadable, location 2 not tried",
       [&](const PrivateRoot& root) {
         root.makeDir("/efs/wifi");
         root.makeFifo(kRepository1);
         root.writeFile(kRepository2, "22:22:22:22:22:22");
       },
       concat(concat({{'E', "Trying to create factory mac file"}, {'E', "Couldn't get data from repository"}},
                     randomAfterRefusal),
              kNoWifiVersionTail),
       {kMacFile},
       {},
       kRandomMac},
      {"FIFO at the firmware version file: refused as unreadable, wlan0 left alone",
       [&](const PrivateRoot& root) {
         plantKeptMacFile(root);
         root.makeFifo(kWifiVersion);
       },
       concat({{'I', "WIFI MAC is valid"}}, kNoWifiVersionTail),
       {},
       {}},
      {"wifi folder is a link: refused, nothing behind it read, created or removed",
       [&](const PrivateRoot& root) {
         root.writeFile("/data/wifi/.mac.info", "00:00:00:00:00:00");
         root.writeFile("/data/wifi/.mac.cob", kBackupMac);
         root.writeFile("/data/wifi/.mac.info.tmp.Ab12Cd", "");
         root.symlink("../data/wifi", "/efs/wifi");
       },
       concat({{'E', "/efs/wifi is a symbolic link, not following it"},
               {'E', "Trying to create factory mac file"},
               {'E', "create_efs_mac: couldn't create temporary mac file"}},
              kNoWifiVersionTail),
       {},
       {}},
      // Only root can put a link in the system's root, and a layout may mount the partition elsewhere.
      {"/efs itself is a link: followed",
       [&](const PrivateRoot& root) {
         root.writeFile("/factory/wifi/.mac.cob", kBackupMac);
         root.symlink("factory", "/efs");
       },
       concat(fromBackup, kNoWifiVersionTail),
       {"/factory/wifi/.mac.info"},
       {},
       kBackupMac},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrivateRoot root;
    row.plant(root);
    const auto before = root.snapshot();
    int held = -1;
    if (row.lockLeftover1) {
      held = ::open(root.hostPath(kLeftover1).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(held, LOCK_EX), 0) << std::strerror(errno);
    }

    const RunResult result = root.run();
    if (held >= 0) ::close(held);

    expectCleanExit(result);
    const std::string mac = macFileText(root);
    EXPECT_EQ(result.log, transcript(row.log, mac));
    if (!row.mac.empty()) expectMacFile(root, row.mac);
    std::vector<std::string> allowed = row.changed;
    allowed.insert(allowed.end(), row.removed.begin(), row.removed.end());
    EXPECT_EQ(changesOutside(before, root.snapshot(), allowed), "");
    for (const std::string& path : row.removed) EXPECT_FALSE(root.exists(path)) << path;
    EXPECT_TRUE(result.wlan0Up.empty());
  }
}

// A leftover temporary file that cannot be removed (made immutable here) is reported, and the rest of
// the run goes on.
TEST_F(HwaddrinitProgram, LeftoverThatCannotBeRemovedIsReported) {
  PrivateRoot root;
  plantKeptMacFile(root);
  root.writeFile(kLeftover1, "");
  const int fd = ::open(root.hostPath(kLeftover1).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  const int savedErrno = errno;
  if (!immutable) {
    ::close(fd);
    GTEST_SKIP() << "the test folder's file system has no immutable flag: " << std::strerror(savedErrno);
  }
  const auto before = root.snapshot();

  const RunResult result = root.run();
  flags &= ~FS_IMMUTABLE_FL;
  EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0) << std::strerror(errno);
  ::close(fd);

  expectCleanExit(result);
  EXPECT_EQ(result.log,
            transcript(concat({{'E', "remove_leftover_temp_files: couldn't remove leftover temporary mac file "
                                     ".mac.info.tmp.Ab12Cd"},
                               {'I', "WIFI MAC is valid"}},
                              kNoWifiVersionTail),
                       ""));
  EXPECT_EQ(changesOutside(before, root.snapshot(), {}), "");
}

}  // namespace
}  // namespace hwaddrinit_test
