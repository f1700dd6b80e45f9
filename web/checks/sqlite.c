// SQLite: an in-memory database stores rows and answers a query over them.
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>

// Fills a table in memory and reads one value back through a prepared query, returning 1 to 6 for
// the step that failed.
int main(void) {
  sqlite3* db;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 1;
  char* error = NULL;
  // The primary key makes the last insert replace '3' with '4' instead of adding a row.
  if (sqlite3_exec(db,
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                   "INSERT INTO prefs VALUES('PlayerName', 'Ann'), ('Score-Ann', '3');"
                   "INSERT OR REPLACE INTO prefs VALUES('Score-Ann', '4');",
                   NULL, NULL, &error) != SQLITE_OK) {
    printf("exec: %s\n", error);
    return 2;
  }
  sqlite3_stmt* query;
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query, NULL) !=
      SQLITE_OK)
    return 3;
  // Parameters count from 1. SQLITE_STATIC makes no copy, which suits a literal.
  sqlite3_bind_text(query, 1, "Score-Ann", -1, SQLITE_STATIC);
  if (sqlite3_step(query) != SQLITE_ROW) return 4;
  if (strcmp((const char*)sqlite3_column_text(query, 0), "4") != 0) return 5;
  if (sqlite3_step(query) != SQLITE_DONE) return 6;
  // Finalized first, since sqlite3_close refuses while a statement is open.
  sqlite3_finalize(query);
  sqlite3_close(db);
  printf("SQLite %s: rows stored and read back\n", sqlite3_libversion());
  return 0;
}
