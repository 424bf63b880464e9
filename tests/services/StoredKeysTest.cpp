// The table of stored keys, entry by entry, over the real settings store: an absent key reads
// its default, a damaged one its key's rule, and a counter at its top stays there.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"

using engine::Settings;

// Attaching null before and after each test gives it an empty store and leaves nothing behind for
// the next one.
class StoredKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Attach(nullptr); }  // an empty store in memory
  void TearDown() override { Settings::Attach(nullptr); }
};

TEST_F(StoredKeysTest, EveryKeyReadsItsDefaultWhenAbsentAndItsRuleWhenDamaged) {
  for (const StoredKey* key : StoredKeys::All) {
    SCOPED_TRACE(key->name);
    // A fresh store for each key, so values damaged for one cannot affect another.
    Settings::Attach(nullptr);
    // Comparing addresses also catches two entries that share a name, since a lookup can return
    // only one of them.
    EXPECT_EQ(StoredKeys::Find(key->name), key);
    switch (key->type) {
      case StoredKey::Type::Int: {
        // The cast is valid only while an entry's type tag matches its real class, so a new kind
        // of key needs its own tag and case.
        const auto& k = *static_cast<const StoredInt*>(key);
        EXPECT_EQ(StoredKeys::FindInt(key->name), &k);
        EXPECT_EQ(k.Get(), k.intDefault) << "absent";
        EXPECT_GE(k.intDefault, k.lo);
        EXPECT_LE(k.intDefault, k.hi);
        Settings::SetString(key->name, "7");
        EXPECT_EQ(k.Get(), k.intDefault) << "a string where an int belongs";
        // Skipped at INT_MAX, where hi + 1 would overflow. With a hi of 100, a stored 101 reads as
        // the default and stays 101, while Set(101) stores 100.
        if (k.hi < INT_MAX) {
          Settings::SetInt(key->name, k.hi + 1);
          EXPECT_EQ(k.Get(), k.intDefault) << "above the bound: refused, the default is read";
          EXPECT_EQ(Settings::GetInt(key->name), k.hi + 1) << "and the stored value is left as it was";
          k.Set(k.hi + 1);
          EXPECT_EQ(Settings::GetInt(key->name), k.hi) << "a write is held at the bound";
        }
        // The same guard for the lower end, as INT_MIN - 1 would overflow.
        if (k.lo > INT_MIN) {
          Settings::SetInt(key->name, k.lo - 1);
          EXPECT_EQ(k.Get(), k.intDefault) << "below the bound";
        }
        if (!k.Bounded()) {
          for (int v : {INT_MIN, -1, 2, INT_MAX}) {
            Settings::SetInt(key->name, v);
            EXPECT_EQ(k.Get(), v) << "a key without bounds takes any int";
          }
        }
        // For a key whose hi is INT_MAX this also shows that Add does not wrap round to a negative
        // number.
        k.Set(k.hi);
        EXPECT_EQ(k.Add(1), k.hi) << "one more at the top stays at the top";
        EXPECT_EQ(k.Get(), k.hi);
        EXPECT_EQ(Settings::GetInt(key->name), k.hi);
        k.Set(k.lo);
        EXPECT_EQ(k.Add(-1), k.lo) << "and one less at the bottom stays at the bottom";
        break;
      }
      case StoredKey::Type::Float: {
        const auto& k = *static_cast<const StoredFloat*>(key);
        EXPECT_EQ(k.Get(), k.floatDefault) << "absent";
        // Doubling lands above the bound only when floHi is positive, which every float key in the
        // table must keep to.
        Settings::SetFloat(key->name, k.floHi * 2);
        EXPECT_EQ(k.Get(), k.floatDefault) << "above the bound";
        Settings::SetFloat(key->name, k.floLo - 1);
        EXPECT_EQ(k.Get(), k.floatDefault) << "below the bound";
        Settings::SetInt(key->name, 3);
        EXPECT_EQ(k.Get(), k.floatDefault) << "an int where a float belongs";
        k.Set(k.floHi * 2);
        EXPECT_EQ(Settings::GetFloat(key->name), k.floHi) << "a write is held at the bound";
        break;
      }
      case StoredKey::Type::Text: {
        const auto& k = *static_cast<const StoredText*>(key);
        EXPECT_EQ(k.Get(), k.textDefault) << "absent";
        Settings::SetInt(key->name, 5);
        EXPECT_EQ(k.Get(), k.textDefault) << "an int where a text belongs";
        EXPECT_TRUE(k.Set("x"));
        EXPECT_EQ(k.Get(), "x");
        break;
      }
    }
    // Holds because each case above ends with a value stored under the key, which Delete then
    // removes.
    EXPECT_TRUE(key->Has());
    key->Delete();
    EXPECT_FALSE(key->Has());
  }
  EXPECT_EQ(StoredKeys::Find("no_such_key"), nullptr);
  // The name exists in the table, so the null comes from the type check and not from a failed
  // lookup.
  EXPECT_EQ(StoredKeys::FindInt(StoredKeys::KeyMap.name), nullptr) << "a text key is no int";
}
