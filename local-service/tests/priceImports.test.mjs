// Supplier price files: what an apply does to a supplier's products (each SKU looked up in one map
// of the supplier's products), the preview's capped error list with its full count, and the CSV
// reading both share.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { parseCsv } from "../src/routes/finance/csvTable.mjs";
import { useService } from "./support.mjs";

const BASE = "/finance/businesses/2";
const csv = (text) => Buffer.from(text, "utf8").toString("base64");
const HEADER = "sku,description,unit,unit price\n";

describe("stand-in: supplier price imports", () => {
  const service = useService();
  let admin;
  beforeEach(async () => (admin = await service.signIn("avery.admin@velmora.test")));

  const call = (method, path, body) => service.request(method, `${BASE}${path}`, { token: admin, body });

  let suppliers = 0;
  async function newSupplier() {
    suppliers += 1;
    return (await call("POST", "/suppliers", { name: `Import Test ${suppliers}`, abbreviation: `IT${suppliers}` })).json;
  }

  async function preview(supplier, text) {
    const upload = { filename: "prices.csv", content_base64: csv(text), mapping: {} };
    return { upload, answer: (await call("POST", `/suppliers/${supplier.id}/imports/preview`, upload)).json };
  }

  async function apply(supplier, text) {
    const { upload, answer } = await preview(supplier, text);
    const applied = await call("POST", `/suppliers/${supplier.id}/imports/apply`, {
      ...upload,
      preview_hash: answer.preview_hash,
    });
    assert.equal(applied.status, 200, applied.text);
    return answer;
  }

  const manual = (supplier, sku, price) =>
    call("POST", `/suppliers/${supplier.id}/products`, { sku, description: `Manual ${sku}`, unit: "each", unit_price: price });

  /** The supplier's products as [sku, cents, manual, description], by id. */
  async function productsOf(supplier) {
    return (await call("GET", "/products")).json
      .filter((product) => product.supplier_id === supplier.id)
      .sort((a, b) => a.id - b.id)
      .map((product) => [product.sku, product.price_cents, product.manual, product.description]);
  }

  /**
   * [what, prepare(supplier, other) before the file, the file's rows, the preview's counts, the supplier's products after]
   * @type {[string, (supplier: any, other: any) => Promise<void>, string, object, [string, number, boolean, string][]][]}
   */
  const CASES = [
    [
      "adds new SKUs, updates imported ones, keeps manual prices and the products the file leaves out",
      async (supplier) => {
        await apply(supplier, `${HEADER}A-1,Stud,each,1.00\nA-2,Plate,each,2.00\nA-3,Nail,box,3.00\n`);
        await manual(supplier, "M-1", "5.00");
      },
      "A-1,Stud 8 ft,each,1.50\nM-1,Hinge,each,9.99\nN-1,Rail,each,7\n",
      { add: 1, update: 1, preserve_manual: 1 },
      [
        ["A-1", 150, false, "Stud 8 ft"],
        ["A-2", 200, false, "Plate"],
        ["A-3", 300, false, "Nail"],
        ["M-1", 500, true, "Manual M-1"],
        ["N-1", 700, false, "Rail"],
      ],
    ],
    [
      "matches SKUs as written: surrounding blanks go, letter case counts",
      async (supplier) => {
        await apply(supplier, `${HEADER}A-1,Stud,each,1.00\n`);
      },
      " A-1 ,Stud,each,1.25\na-1,Other stud,each,4.00\n",
      { add: 1, update: 1, preserve_manual: 0 },
      [
        ["A-1", 125, false, "Stud"],
        ["a-1", 400, false, "Other stud"],
      ],
    ],
    [
      "leaves the same SKU of another supplier alone",
      async (_supplier, other) => {
        await apply(other, `${HEADER}S-1,Shared,each,1.00\n`);
      },
      "S-1,Shared,each,4.00\n",
      { add: 1, update: 0, preserve_manual: 0 },
      [["S-1", 400, false, "Shared"]],
    ],
    [
      "changes the product the preview showed when the supplier holds a SKU twice, never the manual one",
      async (supplier) => {
        // An older manual product renamed to the SKU of a newer imported one.
        const older = (await manual(supplier, "X-9", "5.00")).json;
        await apply(supplier, `${HEADER}D-1,Imported,each,1.00\n`);
        await call("PATCH", `/products/${older.id}`, { sku: "D-1", description: "Manual D-1", unit: "each", unit_price: "5.00" });
      },
      "D-1,Imported,each,2.00\n",
      { add: 0, update: 1, preserve_manual: 0 },
      [
        ["D-1", 500, true, "Manual D-1"],
        ["D-1", 200, false, "Imported"],
      ],
    ],
  ];

  for (const [what, prepare, rows, counts, after] of CASES) {
    it(what, async () => {
      const supplier = await newSupplier();
      const other = await newSupplier();
      await prepare(supplier, other);
      const otherPrepared = await productsOf(other);
      const answer = await apply(supplier, `${HEADER}${rows}`);
      assert.deepEqual(answer.counts, counts);
      assert.deepEqual(await productsOf(supplier), after);
      assert.deepEqual(await productsOf(other), otherPrepared);
    });
  }

  it("names the first 200 errors of a preview and counts them all; the apply refuses with the first", async () => {
    const supplier = await newSupplier();
    const bad = Array.from({ length: 250 }, (_, index) => `B-${index},Bad,each,${index}.999`).join("\n");
    const { upload, answer } = await preview(supplier, `${HEADER}${bad}\nOK-1,Good,each,1.00\n`);
    assert.equal(answer.errors.length, 200);
    assert.equal(answer.error_count, 250);
    assert.match(answer.errors[0], /^Row 2: unit price "0.999"/);
    assert.match(answer.errors[199], /^Row 201: /);
    assert.deepEqual(answer.counts, { add: 1, update: 0, preserve_manual: 0 });
    const refused = await call("POST", `/suppliers/${supplier.id}/imports/apply`, {
      ...upload,
      preview_hash: answer.preview_hash,
    });
    assert.equal(refused.status, 422);
    assert.equal(refused.json.detail, answer.errors[0]);

    const clean = (await preview(supplier, `${HEADER}OK-1,Good,each,1.00\n`)).answer;
    assert.deepEqual([clean.errors, clean.error_count], [[], 0]);
  });
});

describe("price files: reading a CSV", () => {
  /** @type {[string, string, string[][]][]} */
  const CASES = [
    [
      "plain rows, LF",
      "a,b\nc,d\n",
      [
        ["a", "b"],
        ["c", "d"],
      ],
    ],
    [
      "CRLF, CR and a last line without a break",
      "a,b\r\nc,d\re,f",
      [
        ["a", "b"],
        ["c", "d"],
        ["e", "f"],
      ],
    ],
    [
      "the same breaks in a text with quotes",
      '"a",b\r\nc,d\re,"f"',
      [
        ["a", "b"],
        ["c", "d"],
        ["e", "f"],
      ],
    ],
    [
      "a byte order mark and blank lines left out",
      "\uFEFFa,b\n\n , \nc,d\n",
      [
        ["a", "b"],
        ["c", "d"],
      ],
    ],
    ["quoted commas, doubled quotes and line breaks", '"a,1","say ""hi""","x\ny"\n', [["a,1", 'say "hi"', "x\ny"]]],
    ["a quote inside a field opens a quoted run there", 'ab"c,d"e,f\n', [["abc,de", "f"]]],
    ["an unclosed quote takes the rest", 'a,"b,c\nd', [["a", "b,c\nd"]]],
    ["empty fields", "a,,\n", [["a", "", ""]]],
  ];
  for (const [what, text, rows] of CASES) {
    it(what, () => assert.deepEqual(parseCsv(text), rows));
  }
});
