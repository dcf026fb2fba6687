// The README's Node row: @duckdb/node-api opens a database that allows
// unsigned extensions, LOADs the extension and calls a function.
//   node node_load_test.cjs NODE_MODULES_PARENT EXTENSION_FILE
const path = require('path');
const { DuckDBInstance } = require(path.join(process.argv[2], 'node_modules', '@duckdb', 'node-api'));

async function main() {
  const db = await DuckDBInstance.create(':memory:', { allow_unsigned_extensions: 'true' });
  const connection = await db.connect();
  await connection.run(`LOAD '${process.argv[3].replace(/'/g, "''")}'`);
  const reader = await connection.runAndReadAll(
    "SELECT leftstr('héllo', 2), sqafn_dayname(DATE '2024-03-09'), sqafn_config('overflow')");
  const got = JSON.stringify(reader.getRows());
  const expected = JSON.stringify([['hé', 'Saturday', 'error']]);
  if (got !== expected) {
    console.error(`node_load_test: got ${got}, expected ${expected}`);
    process.exit(1);
  }
  console.log('node_load_test: the extension loads and answers through @duckdb/node-api');
}
main().catch((e) => {
  console.error(`node_load_test: ${e.message}`);
  process.exit(1);
});
