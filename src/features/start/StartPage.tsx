/** The public landing page. Placeholder until the landing page lands. */
export function StartPage() {
  return (
    <main className="grid min-h-screen place-items-center bg-auth-panel text-white">
      <h1>VELMORA</h1>
    </main>
  );
}

export default StartPage;
